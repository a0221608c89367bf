/*
 * Draws list and combo items whose text is kept as raw engine bytes. GlyphText turns those bytes
 * into display text, through a converter installed with SetGlyphTextConverter or else
 * common::Win1251ToUtf8. MakeGlyphItem stores the raw bytes under RawTextRole, and
 * VelFontItemDelegate reads them back when painting. A form equips its marked widgets with the
 * delegate on its first show.
 */
#include "common/ui/VelFontForm.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPolygon>

#include "common/CodePages.h"

namespace common_ui {
namespace {

GlyphTextFn& Converter() {
  // Empty until SetGlyphTextConverter installs one; GlyphText tests it before each call.
  static GlyphTextFn fn;
  return fn;
}

}  // namespace

void SetGlyphTextConverter(GlyphTextFn fn) { Converter() = std::move(fn); }

QString GlyphText(const std::string& engineText) {
  if (Converter()) return Converter()(engineText);
  return QString::fromStdString(common::Win1251ToUtf8(engineText));
}

QColor ItemTextColor(const std::string& engineText, const QColor& fontColor, bool comboBox) {
  if (comboBox) return Qt::black;
  // The test for byte 200 runs first, so a text holding both bytes takes its colour.
  if (engineText.find(static_cast<char>(200)) != std::string::npos) return QColor(0xB7, 0, 0);
  if (engineText.find(static_cast<char>(199)) != std::string::npos) return QColor(0, 0, 0x8E);
  return fontColor;
}

void VelFontItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const std::string raw = index.data(RawTextRole).toByteArray().toStdString();
  // Items without stored raw bytes fall back to their display text.
  const QString shown = raw.empty() ? index.data(Qt::DisplayRole).toString() : GlyphText(raw);
  const QRect r = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  const bool focused = option.state & QStyle::State_HasFocus;
  painter->save();
  if (selected || focused) painter->fillRect(r, QColor(0x28, 0xA1, 0xFF));
  QFont f = option.font;
  // The font fills the row: one pixel less than its height, never below 6 pixels.
  f.setPixelSize(std::max(6, r.height() - 1));
  painter->setFont(f);
  painter->setPen(ItemTextColor(raw, option.palette.color(QPalette::Text), comboBox_));
  // The 5-pixel inset leaves room for the 4-pixel-wide focus triangle at the left edge.
  painter->drawText(r.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
  if (focused) {
    QPolygon triangle;
    triangle << QPoint(r.left(), r.top()) << QPoint(r.left() + 4, r.center().y())
             << QPoint(r.left(), r.bottom() - 1);
    painter->setBrush(Qt::red);
    painter->setPen(Qt::red);
    painter->drawPolygon(triangle);
  }
  painter->restore();
}

QSize VelFontItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  s.setHeight(std::abs(option.fontMetrics.height()) + 2);
  return s;
}

void EquipVelFontLists(QWidget* form) {
  for (QListWidget* list : form->findChildren<QListWidget*>()) {
    // Only widgets whose velFont property is true are changed; each delegate is parented to its
    // widget, which then deletes it.
    if (!list->property("velFont").toBool()) continue;
    list->setItemDelegate(new VelFontItemDelegate(false, list));
    list->setUniformItemSizes(true);
  }
  for (QComboBox* combo : form->findChildren<QComboBox*>()) {
    if (!combo->property("velFont").toBool()) continue;
    combo->setItemDelegate(new VelFontItemDelegate(true, combo));
  }
}

QListWidgetItem* MakeGlyphItem(const std::string& engineText) {
  auto* item = new QListWidgetItem(GlyphText(engineText));
  item->setData(RawTextRole, QByteArray::fromStdString(engineText));
  return item;
}

void TVelFontForm::showEvent(QShowEvent* e) {
  // Done on the first show, so children added before it are found, and a later show adds no second
  // delegate.
  if (!equipped_) {
    EquipVelFontLists(this);
    equipped_ = true;
  }
  QDialog::showEvent(e);
}

}  // namespace common_ui
