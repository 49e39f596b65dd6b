// The simulated system: two stars that attract each other and a planet that
// moves in their field without pulling on them, advanced by the position
// Verlet scheme from a second-order Taylor start step. Its names, TWOSTARS,
// Vector, G, Verle, changeforce, SaveFileStar1 and the fields', are the
// system's fixed interface.
#pragma once

// The gravitational constant in the program's units.
inline constexpr double G = 6e-18;

// A position and mass for a body; velocities, forces and unit vectors use
// x, y and z only.
struct Vector {
  double x, y, z, m;
};

// Scalar names: coordinate, then c (current) or p (previous) time level, then
// the body, 1 or 2 for the stars and p for the planet.
class TWOSTARS {
 public:
  double zc1, zc2, zcp, zpp, zp1, zp2;
  double rast1, rast2, rasts;  // star 1 to planet, star 2 to planet, star to star
  double xp1, xp2, yp1, yp2, yc1, yc2, xc1, xc2, xcp, ycp, xpp, ypp;
  const double step;
  Vector S1, S2;    // star positions and masses
  Vector VS1, VS2;  // initial star velocities
  Vector P;         // planet position and mass
  Vector VP;        // initial planet velocity
  Vector F1, F2;    // forces of star 1 and star 2 on the planet
  Vector FS;        // force of star 1 on star 2; star 1 feels its negative
  Vector e1, e2;    // unit vectors from the planet towards star 1 and star 2
  Vector es;        // unit vector from star 2 towards star 1

  // Installs the initial conditions and the initial distances.
  TWOSTARS();

  // Distances, unit vectors and forces of the current positions.
  void changeforce();

  // Each appends the body's current position to the trajectory file filename.
  void SaveFileStar1(const char* filename);
  void SaveFileStar2(const char* filename);
  void SaveFilePlanet(const char* filename);

  // The whole run: the planet's initial record, the start step, then a pass
  // per time level that writes the three current positions and advances
  // them.
  void Verle();
};
