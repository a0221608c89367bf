#pragma once
// Row types of the coefficient tables of the analytical theories. The
// tables themselves (one header per theory beside this one) are generated
// by tools/astro_tables/generate_tables.py from reference/astro/*.csv and
// carry the numbers exactly as written there.

namespace astro::tables {

// A mean argument phase + rate t, in revolutions (t in Julian centuries from
// J2000.0). Name is for reading only.
struct TArgument {
  const char* Name;
  double PhaseRev;
  double RateRevPerCentury;
};

// A periodic term of a Montenbruck & Pfleger series whose angle is
// I M_own + i M_arg. K > 0 continues the previous row with t^K.
// Longitude and latitude coefficients in arcseconds, radius in the series'
// radius unit.
struct TPeriodicTerm {
  int Arg;  // index into the series' argument table
  int I;
  int i;
  int K;
  double DlCos, DlSin, DrCos, DrSin, DbCos, DbSin;
};

// A term whose angle combines three mean arguments, N[0] Arg[0] + N[1] Arg[1]
// + N[2] Arg[2]. K as for TPeriodicTerm.
struct TMixedTerm {
  int Arg[3];
  int N[3];
  int K;
  double DlCos, DlSin, DrCos, DrSin, DbCos, DbSin;
};

// A sine term amplitude sin(2 pi (phase + rate t)), amplitude in arcseconds
// (or dimensionless for the Moon's DGAM).
struct TSineTerm {
  double Amplitude;
  double PhaseRev;
  double RateRevPerCentury;
};

// Scalars that assemble l, b, r of a planetary series:
//   l = 360 frac(LPhase + M_own / P2 + ((LRate1 + LRate2 t) t + DL) / ArcsecPerRev)
//   r = R0 + (R1 + R2 t) t + DR DrUnit
//   b = B0Deg + (B0 + (B1 + B2 t) t + DB) / BDiv
// and, for Pluto, the book's rotation from B1950 to the equinox of date.
struct TSeriesConstants {
  int OwnArg;     // index of the planet's own mean anomaly in its argument table
  double P2;      // the book's 2 pi
  double LPhase;  // rev
  double LRate1;  // arcsec / century
  double LRate2;  // arcsec / century^2
  double ArcsecPerRev;
  double DL0, DL1, DL2;  // arcsec, arcsec / century, arcsec / century^2
  double R0, R1, R2;     // AU, AU / century, AU / century^2
  double DrUnit;         // AU
  double B0, B1, B2;     // arcsec, arcsec / century, arcsec / century^2
  double BDiv;           // arcsec per degree
  double B0Deg;          // deg (Pluto only)
  bool Precess;          // Pluto: rotate from B1950 to date
  double PrecEpoch;      // centuries: D = t + PrecEpoch
  double PrecPPi;        // rad
  double PrecPi1;        // rad / century
  double PrecP1;         // rad / century
  double PrecP2;         // rad / century^2
  double PrecDeg;        // the book's degrees per radian
};

// --- SUN200 -------------------------------------------------------------

enum class TAccumulator { DL, DR, DB };

// A term of the Earth-Moon barycentre offset:
// Coef * (sin or cos)(nD D + nA A + nM3 M3 + nU U), added to Target.
struct TSunMoonTerm {
  TAccumulator Target;
  double Coef;
  bool IsSine;
  int nD, nA, nM3, nU;
};

struct TSunConstants {
  double P2;
  double LPhase;  // rev
  double LRate1;  // arcsec / century
  double LRate2;  // arcsec / century^2
  double ArcsecPerRev;
  double R0;      // AU
  double R1;      // AU / century
  double DrUnit;  // AU
  double BDiv;    // arcsec per degree
};

// --- MOON ---------------------------------------------------------------

// The long-period corrections of MOON, and DD = DL0 - DLS (not tabulated).
enum class TMoonCorrection { DL0, DL, DLS, DF, DGAM, DD };

struct TMoonLongPeriodTerm {
  TMoonCorrection Target;
  double Amplitude;  // arcsec (DGAM: dimensionless)
  double PhaseRev;
  double RateRevPerCentury;
};

// A mean argument of MOON: c0 + c1 t + c2 t^2 revolutions plus the
// long-period correction Corr (arcsec); arguments with TableIndex 1..4 get
// multiples up to MaxMultiple scaled by Fac0 + FacT t + FacDgam DGAM.
struct TMoonArgument {
  const char* Name;
  double C0, C1, C2;
  TMoonCorrection Corr;
  int TableIndex;
  int MaxMultiple;
  double Fac0, FacT, FacDgam;
};

// A main term: multiples p l + q l' + r F + s D; longitude, argument of
// latitude, latitude amplitude and parallax coefficients in arcseconds.
struct TMoonSolarTerm {
  int Block;
  double Dlam, Ds, Gam1c, Sinpi;
  int p, q, r, s;
};

// A term of the latitude part N (arcsec, sine of the angle).
struct TMoonNTerm {
  double N;
  int p, q, r, s;
};

struct TMoonConstants {
  double PI2;  // the book's 2 pi for MOON
  double ARC;  // the book's arcseconds per radian
  double SINPI0, DLAM0, DS0, GAM1C0;
  double GammaA, GammaB;
  double BetaFac0, BetaFacDgam;
  double Sin3S;
  double SinpiScale;
  double LatDiv;
};

// --- Meeus' elements of Uranus and Neptune ------------------------------

enum class TMeeusPlanet { Uranus, Neptune };
enum class TMeeusElement { L, a, e, i, omega, Omega, M };
enum class TMeeusQuantity { dL, dPeri, de, da, dl, db, dr };
enum class TMeeusFactor { One, Sin, Cos };

// c0 + c1 T + c2 T^2 + c3 T^3, T in centuries from 1900 January 0.5.
struct TMeeusElementRow {
  TMeeusPlanet Planet;
  TMeeusElement Element;
  double C[4];
};

// (C[0] + C[1] v + C[2] v^2) F1(n1 . (P, Q, S, G)) F2(n2 . (P, Q, S, G)),
// angles in degrees.
struct TMeeusPerturbation {
  TMeeusPlanet Planet;
  TMeeusQuantity Quantity;
  double C[3];
  TMeeusFactor F1;
  int N1[4];
  TMeeusFactor F2;
  int N2[4];
};

// The arguments v = 0.1 + 0.2 T and P, Q, S, G (deg) = C0 + C1 T.
struct TMeeusArguments {
  double V0, V1;
  double P0, P1, Q0, Q1, S0, S1, G0, G1;
};

}  // namespace astro::tables
