#pragma once

namespace platform {

// Sets how the process's heap gives memory back to the system, once at a
// program's start: it grows in large steps and keeps that much free at its
// top. A check run reads a whole school into memory and frees it at its
// end; handed back to the system each time and taken again by the next run,
// with a page fault for every page, that memory made a run after another
// run up to twice as slow.
void KeepFreedHeapForTheNextRun();

}  // namespace platform
