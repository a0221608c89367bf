/*
 * Converts between dates of the program's calendar and QDate day numbers through chart time, and
 * shows a day in a QCalendarWidget under the Julian or Gregorian system it falls in.
 */
#include "chartdata/ui/DateCalendar.h"

#include <QCalendar>
#include <QCalendarWidget>
#include <QSignalBlocker>
#include <cmath>

namespace chartdata_ui {
namespace {

constexpr double DayOfT0 = 2415020.0;  // the Julian Day of chart time 0
constexpr qint64 FirstGregorianDay = 2299161;

}  // namespace

std::optional<QDate> CalendarDay(int year, int month, int day) {
  const double T = astro::DateToChartTime(year, month, day, 12);
  const astro::TCalendarDate back = astro::ChartTimeToDate(T);
  if (back.Year != year || back.Month != month || back.Day != day) return std::nullopt;
  // T counts centuries of 36525 days from DayOfT0, and at hour 12 the sum lands on a whole day
  // number, which llround takes; T 0 gives day 2415020.
  return QDate::fromJulianDay(std::llround(T * 36525.0 + DayOfT0));
}

astro::TCalendarDate DateOfDay(const QDate& day) {
  return astro::ChartTimeToDate((static_cast<double>(day.toJulianDay()) - DayOfT0) / 36525.0);
}

void ShowCalendarDay(QCalendarWidget* calendar, const QDate& day) {
  const QSignalBlocker block(calendar);
  const QCalendar::System system = day.toJulianDay() < FirstGregorianDay
                                       ? QCalendar::System::Julian
                                       : QCalendar::System::Gregorian;
  if (calendar->calendar().name() != QCalendar(system).name())
    calendar->setCalendar(QCalendar(system));
  calendar->setSelectedDate(day);
  const QCalendar shown = calendar->calendar();
  // The page's year and month are taken in the widget's calendar, which can differ from QDate's
  // default Gregorian year and month.
  calendar->setCurrentPage(day.year(shown), day.month(shown));
}

}  // namespace chartdata_ui
