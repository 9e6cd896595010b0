// The OK and キャンセル buttons every settings dialog ends with.
#pragma once

class QDialog;
class QDialogButtonBox;

// A button box owned by dialog whose OK accepts it and whose "ｷｬﾝｾﾙ"
// rejects it (an override of accept or reject is the one called); the
// caller places it in its layout.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);
