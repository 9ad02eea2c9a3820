// The test the page's tests take: a single-answer question, a multiple-answer
// one and a third, so that a reload and a time limit can fall mid-test.
"use strict";

const sampleQuestions = [
  {
    text: "Сколько будет 2 + 2?",
    answers: ["3", "4", "5", "22"],
    multiple: false,
    correct: [2],
  },
  {
    text: "Какие из этих чисел чётные?",
    answers: ["2", "7", "10", "15"],
    multiple: true,
    correct: [1, 3],
  },
  {
    text: "Столица России?",
    answers: ["Санкт-Петербург", "Москва", "Казань", "Новосибирск"],
    multiple: false,
    correct: [2],
  },
];

module.exports = { sampleQuestions };
