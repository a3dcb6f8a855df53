/*
 * Keeps one static pointer, null at first, that Publish sets, Withdraw clears and Running returns;
 * the object stays its publisher's own.
 */
#include "ui/TestingCommands.h"

namespace gs {

namespace {

TestingCommands*& Published() {
    static TestingCommands* commands = nullptr;
    return commands;
}

}  // namespace

TestingCommands* TestingCommands::Running() {
    return Published();
}

void TestingCommands::Publish(TestingCommands* commands) {
    Published() = commands;
}

void TestingCommands::Withdraw(const TestingCommands* commands) {
    // A late Withdraw from an earlier publisher thus leaves its successor in place.
    if (Published() == commands) Published() = nullptr;
}

}  // namespace gs
