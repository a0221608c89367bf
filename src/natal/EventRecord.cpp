/*
 * Decides whether two event records describe the same criterion. It compares the common keys and
 * then only the parameter struct selected by the kind, so leftover values in other kinds' structs
 * never make two records differ.
 */
#include "natal/EventRecord.h"

namespace natal {

bool SameEvent(const TEvRecord& a, const TEvRecord& b) {
  // The common keys are checked first. Records of different kinds are never the same event, which
  // lets the switch below dispatch on a.T alone.
  if (a.CM != b.CM || a.C != b.C || a.T != b.T) return false;
  switch (a.T) {
    case ekPosition:
      return a.Position == b.Position;
    case ekMotion:
      return a.Motion == b.Motion;
    case ekAspect:
      // The defaulted == compares every member, including the qualifiers' Logic, and compares
      // doubles such as the orb A6 exactly, so 1 and 1.0000001 count as different.
      return a.Aspect == b.Aspect;
    case ekMidpoint:
      return a.Midpoint == b.Midpoint;
    case ekCoordinate:
      return a.Coordinate == b.Coordinate;
    case ekSpeed:
      return a.Speed == b.Speed;
    case ekSpeedDifference:
      return a.SpeedDifference == b.SpeedDifference;
    case ekPhase:
      return a.Phase == b.Phase;
    case ekPictureAspect:
      return a.PictureAspect == b.PictureAspect;
    case ekOrbitPoint:
      return a.OrbitPoint == b.OrbitPoint;
    case ekPattern:
      return a.Pattern == b.Pattern;
    case ekFrontBack:
      return a.FrontBack == b.FrontBack;
    case ekBetween:
      return a.Between == b.Between;
    case ekApplySeparate:
      return a.ApplySeparate == b.ApplySeparate;
    case ekDay:
      return a.Day == b.Day;
    case ekVoidOfCourse:
      return a.VoidOfCourse == b.VoidOfCourse;
    case ekPicture:
      return a.Picture == b.Picture;
    case ekFirstBefore:
      return a.FirstBefore == b.FirstBefore;
    case ekIntercepted:
      return a.Intercepted == b.Intercepted;
    case ekSignReception:
      return a.SignReception == b.SignReception;
    case ekHouseReception:
      return a.HouseReception == b.HouseReception;
    case ekRulerOf:
      return a.RulerOf == b.RulerOf;
    case ekTerm:
      return a.Term == b.Term;
    case ekStellium:
      return a.Stellium == b.Stellium;
    default:
      return true;  // unknown kinds carry no parameters
  }
}

}  // namespace natal
