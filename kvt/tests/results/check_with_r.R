# The figures of the upper and lower groups, KR-20 without each question and
# Feldt's interval of KR-20 by R's psych and psychometric packages.
#
# Usage: Rscript check_with_r.R RIGHT MARKS OUT
# RIGHT: the finished attempts' 0/1 matrix (a row an attempt, in the order of
# their start, a column a question, tab-separated); MARKS: the answers each
# marked, as digits ("13"), in the same places. OUT gets one figure a line:
# NAME QUESTION ANSWER VALUE, with NA where R has none.
suppressMessages({
    library(psych)
    library(psychometric)
})
arguments <- commandArgs(trailingOnly = TRUE)
x <- as.matrix(read.table(arguments[1], sep = "\t"))
marks <- as.matrix(read.table(arguments[2], sep = "\t", colClasses = "character"))
k <- ncol(x)
n <- nrow(x)
lines <- character()
put <- function(name, question, answer, value) {
    lines <<- c(lines, sprintf("%s\t%d\t%d\t%.15g", name, question, answer, value))
}

reliability <- psych::alpha(as.data.frame(x), warnings = FALSE)
kr20 <- reliability$total$raw_alpha
put("kr20", 0, 0, kr20)
interval <- psychometric::alpha.CI(kr20, k, n, level = 0.95)
put("lower", 0, 0, interval$LCL)
put("upper", 0, 0, interval$UCL)
exam <- psychometric::item.exam(x)
for (i in 1:k) {
    put("alpha.drop", i, 0, reliability$alpha.drop$raw_alpha[i])
    put("r.drop", i, 0, reliability$item.stats$r.drop[i])
    put("item.tot.woi", i, 0, exam$Item.Tot.woi[i])
}

# psychometric's discrim ranks the attempts by their mean and takes a third
# at each end; the report's groups are Kelley's 27 %, so its body is used
# with that share.
source_text <- deparse(body(psychometric::discrim))
stopifnot(sum(grepl("N/3", source_text, fixed = TRUE)) == 1)
discrim27 <- psychometric::discrim
body(discrim27) <- parse(text = gsub("N/3", "N * 0.27", source_text, fixed = TRUE))[[1]]
index <- discrim27(x)
# The same ranking for the groups themselves.
groupSize <- as.integer(n * 0.27)
order_ <- order(apply(x, 1, mean))
upper <- order_[(n + 1 - groupSize):n]
lower <- order_[1:groupSize]
put("group.size", 0, 0, groupSize)
for (row in upper) put("upper.row", row, 0, 1)
for (row in lower) put("lower.row", row, 0, 1)
total <- rowSums(x)
for (i in 1:k) {
    put("index", i, 0, index[i])
    for (a in 1:4) {
        marked <- as.numeric(grepl(as.character(a), marks[, i], fixed = TRUE))
        put("upper.share", i, a, mean(marked[upper]))
        put("lower.share", i, a, mean(marked[lower]))
        put("answer.r", i, a, suppressWarnings(cor(marked, total - x[, i])))
    }
}
writeLines(lines, arguments[3])
