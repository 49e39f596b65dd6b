/* A second, independent evaluation of the run: the formulas written as plain
   C on doubles and compiled for the x87 unit with standard excess precision,
   so that the compiler itself evaluates every expression in the 80-bit
   extended format and rounds it to double at each assignment and at the
   square root's argument. */
#ifndef TWOSTARS_X87_REFERENCE_H
#define TWOSTARS_X87_REFERENCE_H

#ifdef __cplusplus
extern "C" {
#endif

struct ReferenceBody {
  double x, y, z, vx, vy, vz, m;
};

struct ReferenceForces {
  double rasts, rast1, rast2;
  double es[3], e1[3], e2[3], fs[3], f1[3], f2[3];
};

/* One force evaluation at the bodies' positions. */
void referenceForces(const struct ReferenceBody* star1, const struct ReferenceBody* star2,
                     const struct ReferenceBody* planet, struct ReferenceForces* forces);

/* Runs the whole scheme from the given initial state and leaves the final
   positions in the bodies; returns the number of Verlet passes. */
int referenceRun(struct ReferenceBody* star1, struct ReferenceBody* star2,
                 struct ReferenceBody* planet);

#ifdef __cplusplus
}
#endif

#endif
