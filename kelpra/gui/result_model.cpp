/*
 * Keeps the row count Qt was told in rows_, apart from the view's own count, so that view_ can
 * change first and Qt hears of it at the next AnnounceAppended or Reset.
 */
#include "kelpra/gui/result_model.h"

QVariant CResultModel::data(const QModelIndex& index, int role) const {
  if (role != kEntryRole || !index.isValid() || index.row() >= view_.ItemCount()) return {};
  return view_.EntryAt(index.row());
}

void CResultModel::AnnounceAppended() {
  int count = view_.ItemCount();
  if (count <= rows_) return;
  // With 10 rows known and 13 items in the view, rows 10 to 12 are inserted in one step.
  beginInsertRows({}, rows_, count - 1);
  rows_ = count;
  endInsertRows();
}

void CResultModel::Reset() {
  beginResetModel();
  rows_ = view_.ItemCount();
  endResetModel();
}
