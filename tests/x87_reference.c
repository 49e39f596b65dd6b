/*
 * Computes pairwise gravity between two stars and a planet and steps their positions with the
 * Verlet scheme. A run takes one start step from the initial velocities, then each pass writes the
 * current positions into the bodies, evaluates the forces there and derives the next positions
 * from the current and previous ones. Statement boundaries and operand order decide the rounding,
 * so regrouping an expression can change the last bits.
 */
#include "x87_reference.h"

#include <float.h>
#include <math.h>

#if FLT_EVAL_METHOD != 2
#error "the reference must be compiled to evaluate double expressions in long double"
#endif

static const double G = 6e-18;

static double distance(const double a[3], const double b[3]) {
  const double sum =
      (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
  /* The sum is already a double here; passing the expression straight to sqrtl would skip that
     rounding. */
  const double root = sqrtl(sum);
  return root;
}

void referenceForces(const struct ReferenceBody* star1, const struct ReferenceBody* star2,
                     const struct ReferenceBody* planet, struct ReferenceForces* f) {
  const double s1[3] = {star1->x, star1->y, star1->z};
  const double s2[3] = {star2->x, star2->y, star2->z};
  const double p[3] = {planet->x, planet->y, planet->z};
  const double m1 = star1->m, m2 = star2->m, mp = planet->m;
  f->rasts = distance(s1, s2);
  f->rast1 = distance(s1, p);
  f->rast2 = distance(s2, p);
  /* Bodies at the same point give 0/0, a NaN that spreads through the forces. */
  for (int i = 0; i < 3; ++i) f->es[i] = (s1[i] - s2[i]) / f->rasts;
  for (int i = 0; i < 3; ++i) f->e1[i] = (s1[i] - p[i]) / f->rast1;
  for (int i = 0; i < 3; ++i) f->e2[i] = (s2[i] - p[i]) / f->rast2;
  /* This vector points from star2 to star1, so the run subtracts it for star1 and adds it for
     star2. */
  for (int i = 0; i < 3; ++i) f->fs[i] = m1 * G * m2 * f->es[i] / (f->rasts * f->rasts);
  for (int i = 0; i < 3; ++i) f->f1[i] = m1 * G * mp * f->e1[i] / (f->rast1 * f->rast1);
  for (int i = 0; i < 3; ++i) f->f2[i] = m2 * G * mp * f->e2[i] / (f->rast2 * f->rast2);
}

static void place(struct ReferenceBody* body, const double position[3]) {
  body->x = position[0];
  body->y = position[1];
  body->z = position[2];
}

int referenceRun(struct ReferenceBody* star1, struct ReferenceBody* star2,
                 struct ReferenceBody* planet) {
  const double step = 0.025;
  const double m1 = star1->m, m2 = star2->m, mp = planet->m;
  const double v1[3] = {star1->vx, star1->vy, star1->vz};
  const double v2[3] = {star2->vx, star2->vy, star2->vz};
  const double vp[3] = {planet->vx, planet->vy, planet->vz};
  double s1p[3] = {star1->x, star1->y, star1->z};
  double s2p[3] = {star2->x, star2->y, star2->z};
  double pp[3] = {planet->x, planet->y, planet->z};
  double s1c[3], s2c[3], pc[3];
  struct ReferenceForces f;

  referenceForces(star1, star2, planet, &f);
  for (int i = 0; i < 3; ++i) {
    s1c[i] = (s1p[i] + v1[i] * step) -
             (step * step * 0.5 * G * m2 * (s1p[i] - s2p[i])) / (f.rasts * f.rasts * f.rasts);
    s2c[i] = (s2p[i] + v2[i] * step) +
             (step * step * 0.5 * G * m1 * (s1p[i] - s2p[i])) / (f.rasts * f.rasts * f.rasts);
    pc[i] = (pp[i] + vp[i] * step) + step * step * 0.5 * G *
                                         ((s1p[i] - pp[i]) * m1 / (f.rast1 * f.rast1 * f.rast1) +
                                          (s2p[i] - pp[i]) * m2 / (f.rast2 * f.rast2 * f.rast2));
  }

  const int time = 10;
  /* The double 0.025 lies slightly above 1/40, so the extended quotient is just under 400 and
     truncates to 399; rounded to double first, it would be 400. With the start step, that makes
     400 steps. */
  const int passes = time / step;
  for (int t = 0; t < passes; ++t) {
    place(star1, s1c);
    place(star2, s2c);
    place(planet, pc);
    referenceForces(star1, star2, planet, &f);
    for (int i = 0; i < 3; ++i) {
      const double s1 = ((s1c[i] + s1c[i]) - s1p[i]) - ((f.fs[i] * step) * step) / m1;
      const double s2 = ((s2c[i] + s2c[i]) - s2p[i]) + ((f.fs[i] * step) * step) / m2;
      const double p = ((pc[i] + pc[i]) - pp[i]) + (((f.f1[i] + f.f2[i]) * step) * step) / mp;
      /* The previous position takes the current one before the current is overwritten. */
      s1p[i] = s1c[i];
      s1c[i] = s1;
      s2p[i] = s2c[i];
      s2c[i] = s2;
      pp[i] = pc[i];
      pc[i] = p;
    }
  }
  /* The bodies still hold the positions of the last force evaluation, one step behind. */
  place(star1, s1c);
  place(star2, s2c);
  place(planet, pc);
  return passes;
}
