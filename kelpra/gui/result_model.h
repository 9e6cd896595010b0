// The Qt model over the result list's view model: one row per item, whose
// data is the entry index. Rows appended by a dive are announced one by one;
// opening, closing and rebuilding reset the model.
#pragma once

#include <QAbstractListModel>

#include "kelpra/dive/result_view.h"

class CResultModel : public QAbstractListModel {
  Q_OBJECT
 public:
  static constexpr int kEntryRole = Qt::UserRole;

  CResultModel(CResultView& view, QObject* parent) : QAbstractListModel(parent), view_(view) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
  }

  // Announces the items the view appended since the last call.
  void AnnounceAppended();
  // The view changed as a whole.
  void Reset();

 private:
  CResultView& view_;
  int rows_ = 0;  // the rows Qt knows of
};
