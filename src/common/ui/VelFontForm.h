#pragma once
// Lists drawn in the astrological glyphs. Items carry the engine's text
// (code-page bytes with glyph codes) under RawTextRole; the painter colours
// them by their marker characters, highlights the selection and marks the
// focused item with a small red triangle. A form equips its lists with
// EquipVelFontLists; TVelFontForm does it when it is first shown.

#include <QDialog>
#include <QListWidgetItem>
#include <QStyledItemDelegate>
#include <functional>
#include <string>

namespace common_ui {

inline constexpr int RawTextRole = Qt::UserRole + 77;

// How engine text becomes display text (glyph codes to symbols). The default
// converts the Windows Cyrillic code page only; the research module installs
// the glyph table's converter at start.
using GlyphTextFn = std::function<QString(const std::string&)>;
void SetGlyphTextConverter(GlyphTextFn fn);
QString GlyphText(const std::string& engineText);

// Text colour of an item: dark red for character 200, else dark blue for 199.
QColor ItemTextColor(const std::string& engineText, const QColor& fontColor, bool comboBox);

class VelFontItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit VelFontItemDelegate(bool comboBox, QObject* parent = nullptr)
      : QStyledItemDelegate(parent), comboBox_(comboBox) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  bool comboBox_;
};

// Every QListWidget / QComboBox below `form` whose "velFont" property is true
// gets the glyph painter with a fixed item height.
void EquipVelFontLists(QWidget* form);

// A list item holding engine text.
QListWidgetItem* MakeGlyphItem(const std::string& engineText);

class TVelFontForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVelFontForm(QWidget* parent = nullptr) : QDialog(parent) {}

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool equipped_ = false;
};

class TAjustXForm : public TVelFontForm {
  Q_OBJECT
 public:
  using TVelFontForm::TVelFontForm;
};

class TAjustXYForm : public TVelFontForm {
  Q_OBJECT
 public:
  using TVelFontForm::TVelFontForm;
};

}  // namespace common_ui
