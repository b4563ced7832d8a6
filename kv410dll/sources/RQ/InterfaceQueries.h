#pragma once
// Unlocked forms of entries, for entries that already hold lockKV410 (the
// mutex is not recursive).

namespace Interface {
// KV410_regCodePageAutomatico without the lock: connect, the model's code
// page command, disconnect. 1 sent, 0 not sent or no connection, -99 refused.
int regCodePageAutomatico(const char* flag);
}  // namespace Interface
