/*
 * Paints the caption banner from BannerLayout: 21 coloured bands across the bar, then the bold
 * text over them. The layout is worked out again on every paint from the measured text width and
 * the style's title-bar button size, which is taken as at least 18 pixels.
 */
#include "workflow/ui/CaptionBanner.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "workflow/ui/BannerGeometry.h"

namespace workflow_ui {

namespace {

// The title bar's sizes as the style reports them.
constexpr int kFrameWidth = 4;
// The size is asked from the current application style on each call, so it follows a change of
// style.
int ButtonSize() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarButtonSize); }

QFont BannerFont() {
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(13);
  return font;
}

}  // namespace

TCaptionBanner::TCaptionBanner(QString text, QWidget* parent)
    : QWidget(parent), text_(std::move(text)) {
  setObjectName("CaptionBanner");
  // The bar is laid out from 2 pixels down and is one button high, so these 4 extra pixels leave a
  // 2-pixel margin above and below it.
  setFixedHeight(std::max(ButtonSize(), 18) + 4);
}

void TCaptionBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFont font = BannerFont();
  const int textWidth = QFontMetrics(font).horizontalAdvance(text_);
  const int button = std::max(ButtonSize(), 18);
  const TBannerGeometry g = BannerLayout(textWidth, kFrameWidth, button, button, 2);
  const int bandCount = static_cast<int>(g.Steps.size());
  const int barWidth = g.Bar.Right - g.Bar.Left;
  for (int i = 0; i < bandCount; ++i) {
    // Integer division spreads the remainder over the bands. For a width of 100, band 0 covers 0
    // to 4 and band 1 covers 4 to 9. The last band ends exactly at the bar's right edge, so no gap
    // is left.
    const int left = g.Bar.Left + i * barWidth / bandCount;
    const int right = g.Bar.Left + (i + 1) * barWidth / bandCount;
    const auto& c = g.Steps[static_cast<std::size_t>(i)];
    painter.fillRect(QRect(left, g.Bar.Top, right - left, g.Bar.Bottom - g.Bar.Top),
                     QColor(c.R, c.G, c.B));
  }
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(g.TextX, g.Bar.Top, barWidth, g.Bar.Bottom - g.Bar.Top),
                   Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace workflow_ui
