#pragma once
// The month calendar of the data entry dialog in the program's own calendar:
// Julian before 1582 October 15, Gregorian from then on (as the chart time
// conversions count). The widget works on day numbers, so it shows the
// month of a date in the calendar that date belongs to.

#include <QDate>
#include <optional>

#include "astro/TimeScales.h"

class QCalendarWidget;

namespace chartdata_ui {

// The day (QDate, that is a Julian Day Number) of a date of the program's
// calendar; none for a date that calendar does not have (1582 October 5 to
// 14, February 30).
std::optional<QDate> CalendarDay(int year, int month, int day);

// The date of the program's calendar that a day is.
astro::TCalendarDate DateOfDay(const QDate& day);

// Shows `day` selected in the widget, in the calendar it belongs to, without
// signalling a choice.
void ShowCalendarDay(QCalendarWidget* calendar, const QDate& day);

}  // namespace chartdata_ui
