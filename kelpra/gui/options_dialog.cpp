/*
 * Lets the user edit settings on tabbed pages and takes them over on OK. The pages share one set
 * of work data, and only the page numbered shown_ has current widgets: it is loaded when it comes
 * to the front and saved when it is left. The constructor loads the first page, TabChosen handles
 * each change, and accept saves the last page before anything is copied back.
 */
#include "kelpra/gui/options_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "kelpra/dive/file_scan.h"
#include "kelpra/gui/dialog_buttons.h"
#include "kelpra/gui/index_sources_page.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/index/watch/watch_settings.h"
#include "kelpra/shell/kelpra_app.h"

COptionsDialog::COptionsDialog(CKelpraApp& app, CMetaChars& metaChars, QWidget* parent)
    : QDialog(parent),
      app_(app),
      metaChars_(metaChars),
      record_(app.Options()),
      metaWork_(metaChars),
      excluded_(ExcludedFiles().Text()),
      indexSources_(kindex::LoadSourceSettings(app.Settings())),
      watchSchedule_(kindex::LoadWatchSchedule(app.Settings())) {
  setWindowTitle(QStringLiteral("オプション設定"));
  showMessage = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("Kelpra"), text); };
  // COptionWork holds references to this dialog's members, so they must live as long as the pages
  // do. The message function is wrapped in a lambda, not copied, so that a showMessage replaced
  // later is the one called.
  work_ = std::make_unique<COptionWork>(
      COptionWork{record_, metaWork_, excluded_, app.WorkArea(), indexSources_, watchSchedule_, [this](const QString& text) { showMessage(text); }});
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  pages_ = {new CDiveOptionPage(*work_, tabs_), new CListOptionPage(*work_, tabs_),
            new CLaunchOptionPage(*work_, tabs_), new CMetaCharsOptionPage(*work_, tabs_),
            new CFileTransOptionPage(*work_, tabs_), new CIndexSourcesOptionPage(*work_, tabs_)};
  // Captions, pages_ and tab numbers share one order; TabChosen uses the tab's index directly as
  // the page's.
  const QString captions[] = {QStringLiteral("ﾀﾞｲﾋﾞﾝｸﾞ"), QStringLiteral("表示ﾘｽﾄ"), QStringLiteral("起動"),
                              QStringLiteral("正規表現"), QStringLiteral("ﾌｧｲﾙ変換"), QStringLiteral("ｲﾝﾃﾞｯｸｽ")};
  for (size_t i = 0; i < pages_.size(); ++i) tabs_->addTab(pages_[i], captions[i]);
  pages_.front()->Load();
  layout->addWidget(tabs_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);
  // Connected last, because adding the first tab already changes the current index.
  connect(tabs_, &QTabWidget::currentChanged, this, &COptionsDialog::TabChosen);
}

// The tab widget has already switched when this runs, so a refusal means switching back.
void COptionsDialog::TabChosen(int index) {
  if (index == shown_) return;
  if (!pages_[static_cast<size_t>(shown_)]->Save()) {
    // The refused page stays in front.
    QSignalBlocker blocker(tabs_);
    tabs_->setCurrentIndex(shown_);
    return;
  }
  shown_ = index;
  pages_[static_cast<size_t>(index)]->Load();
}

// Pages left earlier are saved already, and unvisited ones never altered the work data, so only
// the shown page remains.
void COptionsDialog::accept() {
  if (!pages_[static_cast<size_t>(shown_)]->Save()) return;
  // kelpra-cli reads the sources and the watch's schedule from kelpra.ini,
  // so they are written now, not when the window closes.
  if (!kindex::SaveSourceSettings(app_.Settings(), indexSources_) ||
      !kindex::SaveWatchSchedule(app_.Settings(), watchSchedule_)) {
    showMessage(FromName(app_.Settings().Path()) + QStringLiteral(": ｲﾝﾃﾞｯｸｽの設定を書き込めません"));
    return;
  }
  // Reached only after both writes succeeded. ApplyOptions comes after the assignments, or it
  // would run with the old values.
  app_.Options() = record_;
  metaChars_ = metaWork_;
  ExcludedFiles().SetText(excluded_);
  app_.ApplyOptions();
  QDialog::accept();
}
