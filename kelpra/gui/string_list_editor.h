// A list editor: a title, a drop-down list of the entries, and the buttons
// new, change, up and down. It edits its own list of texts (the options
// pages) or any list of named entries through a source (the search
// methods), and tells its parent before and after every change, so that a
// page belonging to the current entry can be stored and shown again.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelpra/common/entry_list.h"

class QComboBox;
class QPushButton;
class CEntryDialog;

// What a list editor works on: the entries' names and the edits its
// buttons make, the current entry following them.
class CListEditorSource {
 public:
  virtual ~CListEditorSource() = default;
  virtual QStringList Names() const = 0;
  virtual int Current() const = 0;
  virtual void SetCurrent(int index) = 0;
  virtual bool CanAdd() const = 0;
  virtual bool CanRemove() const = 0;
  virtual void Add(const QString& name, bool insert) = 0;
  virtual void Rename(const QString& name) = 0;
  virtual void Remove() = 0;
  virtual void Move(int direction) = 0;
};

// A source over an entry list: nameOf shows an entry's name, setName gives
// an entry (a new one, or a copy of the current one) its new name.
template <typename Entry>
class CEntryListSource : public CListEditorSource {
 public:
  using NameOf = std::function<QString(const Entry&)>;
  using SetName = std::function<void(Entry&, const QString&)>;
  CEntryListSource(CEntryListOf<Entry>& list, NameOf nameOf, SetName setName)
      : list_(list), nameOf_(std::move(nameOf)), setName_(std::move(setName)) {}

  QStringList Names() const override {
    QStringList names;
    for (const Entry& entry : list_.entries) names << nameOf_(entry);
    return names;
  }
  int Current() const override { return list_.current; }
  void SetCurrent(int index) override { list_.current = index; }
  bool CanAdd() const override { return list_.CanAdd(); }
  bool CanRemove() const override { return list_.CanRemove(); }
  void Add(const QString& name, bool insert) override {
    Entry entry{};
    setName_(entry, name);
    list_.Add(std::move(entry), insert);
  }
  void Rename(const QString& name) override {
    if (list_.current < 0) return;
    Entry entry = list_.entries[static_cast<size_t>(list_.current)];
    setName_(entry, name);
    list_.Change(std::move(entry));
  }
  void Remove() override { list_.Remove(); }
  void Move(int direction) override { list_.Move(direction); }

 private:
  CEntryListOf<Entry>& list_;
  NameOf nameOf_;
  SetName setName_;
};

class CStringListEditor : public QGroupBox {
  Q_OBJECT
 public:
  CStringListEditor(const QString& title, size_t limit, QWidget* parent);
  ~CStringListEditor() override;

  // The editor's own list of texts.
  void SetEntries(const std::vector<std::string>& entries);
  const std::vector<std::string>& Entries() const { return list_.entries; }
  // Edits another list instead; the source outlives the editor.
  void SetSource(CListEditorSource& source);

  // Runs an entry dialog and returns its result; tests answer here.
  std::function<int(CEntryDialog&)> runDialog;

  void NewCommand();
  void ChangeCommand();
  void MoveCommand(int direction);
  // Chooses another entry, as the drop-down list does.
  void Choose(int index);

 signals:
  // Before and after every change of the entries or of the current entry.
  void AboutToChange();
  void Changed();

 private:
  void Refill();
  void Edit(const std::function<void()>& change);

  CEntryList list_;
  std::unique_ptr<CListEditorSource> ownSource_;
  CListEditorSource* source_;
  QComboBox* box_;
  QPushButton* new_;
  QPushButton* change_;
  QPushButton* up_;
  QPushButton* down_;
};
