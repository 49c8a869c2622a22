// The classic two-phase tableau solver.
