#pragma once

// Power-cut rehearsal for the crash tests: with VARDEN_KILL_AT_WRITE=N in the environment the process kills
// itself (SIGKILL: no clean-up, no flush, as a power cut stops it) just before its N-th write call to a file of
// the data directory — every write, sync, truncate and journal deletion the table engine makes, and the steps of
// a trial file. With N = 0 the calls are only counted, and a run that ends tells their number on its error output
// ("write calls: N"). Without the variable nothing changes and nothing is counted.
namespace WriteFaults {

// Puts the counting layer under every table file opened from now on when the variable is set; called by the engine
// before it opens a file. Idempotent.
void install();
// One write call of the process: counted, and the N-th never happens.
void reached();

} // namespace WriteFaults
