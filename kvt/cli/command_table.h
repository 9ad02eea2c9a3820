// The commands of kvt by name: adding a command is one entry in the table of
// command_table.cpp, which --help lists in its order.
#pragma once

#include <QString>
#include <span>

#include "kvt/cli/invocation.h"

namespace kvt::cli {

struct Command {
    const char* name;
    const char* usage;        // what follows "kvt", e.g. "show ТЕСТ.kvt"
    const char* description;  // for --help, its lines broken by '\n'
    const char* example;      // a whole command line
    // Checks the command's arguments and options and runs it; the exit status.
    int (*run)(const Invocation& invocation);
};

std::span<const Command> Commands();

// The command of that name; nullptr when there is none.
const Command* FindCommand(const QString& name);

}  // namespace kvt::cli
