/*
 * Edits two colours and a line spacing, with the list rows themselves as the working copy: a row's
 * text holds its colour, which is parsed out again when the colour is changed and when the dialog
 * is accepted. The option record fills the controls and is written only by an accept in which both
 * rows parse, so cancelling leaves it as it was.
 */
#include "kelpra/gui/display_settings_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "kelpra/gui/dialog_buttons.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/shell/list_display.h"

namespace {

// The rows in order: the text colour, then the background.
constexpr const char* kCaptions[] = {"テキストカラー", "背景色"};

// Rows count from 0 in the list and in kCaptions but from 1 in the text: index 1, the background,
// passes 2.
QString RowText(int index, const std::string& rgb) { return FromUtf8(ColorRowText(index + 1, kCaptions[index], rgb)); }

}  // namespace

CDisplaySettingsDialog::CDisplaySettingsDialog(COptionRecord& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(QStringLiteral("リスト表示設定"));
  chooseColor = [this](const QColor& current) { return QColorDialog::getColor(current, this); };
  showMessage = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Kelpra"), text); };

  rows_ = new QListWidget(this);
  change_ = new QPushButton(QStringLiteral("変更..."), this);
  spacing_ = new QSpinBox(this);
  spacing_->setRange(0, 100);
  spacing_->setSuffix(QStringLiteral("％"));
  // A stored ratio outside the range shows as the nearest end, 150 as 100, and OK then stores that
  // value.
  spacing_->setValue(std::clamp(options.ratioBetweenLine, 0, 100));
  QDialogButtonBox* buttons = OkCancelButtons(this);

  auto* colours = new QHBoxLayout;
  colours->addWidget(rows_);
  colours->addWidget(change_, 0, Qt::AlignTop);
  auto* spacing = new QHBoxLayout;
  spacing->addWidget(new QLabel(QStringLiteral("行間"), this));
  spacing->addWidget(spacing_);
  spacing->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(colours);
  layout->addLayout(spacing);
  layout->addWidget(buttons);

  LoadRows();
  connect(rows_, &QListWidget::currentRowChanged, this, [this](int row) { change_->setEnabled(row >= 0); });
  connect(rows_, &QListWidget::itemDoubleClicked, this, [this] { ChangeSelectedColor(); });
  connect(change_, &QPushButton::clicked, this, &CDisplaySettingsDialog::ChangeSelectedColor);
}

void CDisplaySettingsDialog::LoadRows() {
  rows_->clear();
  rows_->addItem(RowText(0, options_.frColor));
  rows_->addItem(RowText(1, options_.bkColor));
  // Clearing the list dropped the selection, so the button waits until a row is chosen again.
  change_->setEnabled(false);
}

void CDisplaySettingsDialog::ChangeSelectedColor() {
  int index = rows_->currentRow();
  if (index < 0) return;
  std::string rgb;
  int parts[3] = {0, 0, 0};
  // When ColorOfRow finds no colour in the row, parts stays 0, 0, 0 and the choice starts at
  // black.
  if (ColorOfRow(rows_->item(index)->text().toStdString(), rgb)) ParseRgb(rgb, parts);
  QColor chosen = chooseColor(QColor(parts[0], parts[1], parts[2]));
  if (!chosen.isValid()) return;  // the colour dialog was cancelled
  rows_->item(index)->setText(RowText(index, RgbText(chosen.red(), chosen.green(), chosen.blue())));
}

void CDisplaySettingsDialog::accept() {
  std::string text, background;
  // Both rows are parsed before anything is stored, so a failure changes no option. The reload
  // then drops the colours chosen so far, while the spacing box keeps its value.
  if (!ColorOfRow(rows_->item(0)->text().toStdString(), text) ||
      !ColorOfRow(rows_->item(1)->text().toStdString(), background)) {
    showMessage(QStringLiteral("設定エラー：設定できませんでした。"));
    LoadRows();
    return;
  }
  options_.frColor = text;
  options_.bkColor = background;
  options_.ratioBetweenLine = spacing_->value();
  QDialog::accept();
}
