#pragma once

// Seconds since the kernel started this process (before the dynamic loader and static initialisation ran), to
// the resolution of the kernel's clock ticks; -1 when the process table cannot be read.
double secondsSinceProcessStart();
