// The run's own scheme, position Verlet after a second-order Taylor start
// step, in plain double and with the run's step divided by a power of two.
// Left out on purpose: the run's extended evaluation, whose effect lies below
// 1e-15, far under the scheme's own error at any of these steps.
#pragma once

#include "run_timeline.h"
#include "three_bodies.h"

// The positions at the run's record times with the step step / 2^halvings.
Paths integrateVerlet(const ThreeBodies& system, int halvings);
