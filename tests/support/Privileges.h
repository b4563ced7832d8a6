#pragma once
// Root opens read-only files and writes into read-only folders, so a case
// about an unreadable or unwritable file runs its body in a child process
// whose privileges are dropped to nobody.
#include <functional>

namespace kvtest {
// Runs fn in a forked child without root privileges; returns fn's result, or
// -1000 when the child died or could not drop its privileges.
int runUnprivileged(const std::function<int()>& fn);
}
