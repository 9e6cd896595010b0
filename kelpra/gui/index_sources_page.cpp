/*
 * Shows the index sources in a list, the path mappings in a two-column table and the watch
 * schedule in a box of its own, and carries all three to and from work_. Load fills the widgets
 * from work_, the buttons then change the widgets alone, and Save gathers what they show, has it
 * checked and writes it back. A source is checked on its way into the list; mappings and schedule
 * are checked in Save, so a half-typed mapping can stay in the table until then.
 */
#include "kelpra/gui/index_sources_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kelpra/gui/text_codec.h"
#include "kelpra/gui/watch_schedule_box.h"
#include "kelpra/index/sources/source_settings.h"

namespace {

// The object name is not shown; it lets code find the button with findChild.
QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// A cell that nobody has filled has no item at all, as in a row fresh from AddMapping, so a null
// item reads as an empty text.
QString CellText(const QTableWidget& table, int row, int column) {
  const QTableWidgetItem* item = table.item(row, column);
  return item ? item->text().trimmed() : QString();
}

}  // namespace

CIndexSourcesOptionPage::CIndexSourcesOptionPage(COptionWork& work, QWidget* parent) : COptionPage(work, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* sourceGroup = new QGroupBox(QStringLiteral("ｲﾝﾃﾞｯｸｽの場所"), this);
  auto* sourceLayout = new QVBoxLayout(sourceGroup);
  sources_ = new QListWidget(sourceGroup);
  sources_->setObjectName(QStringLiteral("sources"));
  // A few lines each, so that the dialog keeps the size the other pages give it.
  sources_->setMaximumHeight(fontMetrics().height() * 7);
  sourceLayout->addWidget(sources_);
  sourceText_ = new QLineEdit(sourceGroup);
  sourceText_->setObjectName(QStringLiteral("sourceText"));
  sourceText_->setPlaceholderText(QStringLiteral("/home/me/index   ssh:HOST:/srv/index   tcp:HOST:PORT"));
  sourceLayout->addWidget(sourceText_);
  auto* sourceButtons = new QHBoxLayout;
  QPushButton* add = Button(QStringLiteral("追加(&A)"), "addSource", sourceGroup);
  QPushButton* change = Button(QStringLiteral("変更(&E)"), "changeSource", sourceGroup);
  QPushButton* remove = Button(QStringLiteral("削除(&D)"), "removeSource", sourceGroup);
  for (QPushButton* button : {add, change, remove}) sourceButtons->addWidget(button);
  sourceButtons->addStretch();
  sourceLayout->addLayout(sourceButtons);
  sourceLayout->addWidget(new QLabel(QStringLiteral("空のときは既定のｲﾝﾃﾞｯｸｽを使います"), sourceGroup));
  layout->addWidget(sourceGroup);

  auto* mapGroup = new QGroupBox(QStringLiteral("ｻｰﾊﾞｰの共有のﾏｳﾝﾄ先"), this);
  auto* mapLayout = new QVBoxLayout(mapGroup);
  // Starts without rows; Load and AddMapping insert them. Column 0 holds a mapping's from, column
  // 1 its to.
  mappings_ = new QTableWidget(0, 2, mapGroup);
  mappings_->setObjectName(QStringLiteral("mappings"));
  mappings_->setHorizontalHeaderLabels({QStringLiteral("ｻｰﾊﾞｰのﾊﾟｽ (fs1:/srv/share)"),
                                        QStringLiteral("このﾏｼﾝのﾊﾟｽ (/mnt/share)")});
  mappings_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  mappings_->verticalHeader()->hide();
  mappings_->setMaximumHeight(fontMetrics().height() * 8);
  mapLayout->addWidget(mappings_);
  auto* mapButtons = new QHBoxLayout;
  QPushButton* addMapping = Button(QStringLiteral("行を追加(&R)"), "addMapping", mapGroup);
  QPushButton* removeMapping = Button(QStringLiteral("行を削除(&L)"), "removeMapping", mapGroup);
  mapButtons->addWidget(addMapping);
  mapButtons->addWidget(removeMapping);
  mapButtons->addStretch();
  mapLayout->addLayout(mapButtons);
  layout->addWidget(mapGroup);
  watchSchedule_ = new CWatchScheduleBox(this);
  layout->addWidget(watchSchedule_);

  connect(add, &QPushButton::clicked, this, &CIndexSourcesOptionPage::AddSource);
  connect(change, &QPushButton::clicked, this, &CIndexSourcesOptionPage::ChangeSource);
  connect(remove, &QPushButton::clicked, this, &CIndexSourcesOptionPage::RemoveSource);
  // Return adds a source even while a line is chosen; changing that line takes the change button.
  connect(sourceText_, &QLineEdit::returnPressed, this, &CIndexSourcesOptionPage::AddSource);
  connect(addMapping, &QPushButton::clicked, this, &CIndexSourcesOptionPage::AddMapping);
  connect(removeMapping, &QPushButton::clicked, this, &CIndexSourcesOptionPage::RemoveMapping);
  // The chosen line goes into the box, to be changed there.
  connect(sources_, &QListWidget::currentTextChanged, sourceText_, &QLineEdit::setText);
}

void CIndexSourcesOptionPage::Load() {
  sources_->clear();
  for (const std::string& source : work_.indexSources.sources) sources_->addItem(FromName(source));
  // The box follows the list's current line, so it is emptied after the list has been refilled.
  sourceText_->clear();
  mappings_->setRowCount(0);
  for (const kindex::CPathMapping& mapping : work_.indexSources.mappings) {
    int row = mappings_->rowCount();
    mappings_->insertRow(row);
    mappings_->setItem(row, 0, new QTableWidgetItem(FromName(mapping.from)));
    mappings_->setItem(row, 1, new QTableWidgetItem(FromName(mapping.to)));
  }
  watchSchedule_->Show(work_.watchSchedule);
}

// Nothing is written to work_ until both checks have passed, so a refusal leaves the earlier
// settings whole and the widgets as the user filled them.
bool CIndexSourcesOptionPage::Save() {
  kindex::CSourceSettings settings;
  settings.sources = ListedSources();
  for (int row = 0; row < mappings_->rowCount(); ++row) {
    QString from = CellText(*mappings_, row, 0), to = CellText(*mappings_, row, 1);
    // A row added and left empty is no mapping.
    if (from.isEmpty() && to.isEmpty()) continue;
    // A row with just one side filled is passed on, not skipped: "fs1:/srv/share" with an empty
    // second cell goes in as it stands, for SettingsRefusal to judge.
    settings.mappings.push_back({ToName(from), ToName(to)});
  }
  if (!Accepted(kindex::SettingsRefusal(settings), mappings_)) return false;
  kindex::CWatchSchedule schedule = watchSchedule_->Shown();
  if (!Accepted(kindex::ScheduleRefusal(schedule), watchSchedule_)) return false;
  work_.indexSources = std::move(settings);
  work_.watchSchedule = schedule;
  return true;
}

// An empty answer covers a refused text and an empty box alike, so callers test for emptiness and
// nothing else.
QString CIndexSourcesOptionPage::CheckedSource() {
  QString text = sourceText_->text().trimmed();
  if (!Accepted(kindex::SourceRefusal(ToName(text)), sourceText_)) return {};
  return text;
}

// The order of the lines becomes the order of the saved sources.
std::vector<std::string> CIndexSourcesOptionPage::ListedSources() const {
  std::vector<std::string> listed;
  for (int row = 0; row < sources_->count(); ++row) listed.push_back(ToName(sources_->item(row)->text()));
  return listed;
}

// After a refusal the box keeps its text to be corrected; a source that is added, or is listed
// already, clears it. The comparison heeds case, so /srv/Index and /srv/index are two sources.
void CIndexSourcesOptionPage::AddSource() {
  QString source = CheckedSource();
  if (source.isEmpty()) return;
  // The same index twice would list every file twice.
  if (sources_->findItems(source, Qt::MatchExactly).isEmpty()) sources_->addItem(source);
  sourceText_->clear();
}

// Without a chosen line this adds instead. Otherwise the line keeps its place in the list and
// takes the new text.
void CIndexSourcesOptionPage::ChangeSource() {
  QListWidgetItem* chosen = sources_->currentItem();
  if (!chosen) return AddSource();
  QString source = CheckedSource();
  if (!source.isEmpty()) chosen->setText(source);
}

// Deleting an item also takes it out of its list. With no line chosen currentItem is null, and
// deleting null does nothing.
void CIndexSourcesOptionPage::RemoveSource() { delete sources_->currentItem(); }

void CIndexSourcesOptionPage::AddMapping() {
  int row = mappings_->rowCount();
  mappings_->insertRow(row);
  // The new row becomes the current one, so RemoveMapping pressed right after it takes the same
  // row away.
  mappings_->setCurrentCell(row, 0);
}

void CIndexSourcesOptionPage::RemoveMapping() {
  int row = mappings_->currentRow();
  // The current row is -1 when no cell is chosen, as in an empty table.
  if (row >= 0) mappings_->removeRow(row);
}
