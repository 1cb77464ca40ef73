// SPDX-License-Identifier: GPL-3.0-or-later
// Where every save dialog of the program opens, and the open dialog of the
// Excel import.
//
// A dialog opens in the folder of the last file that a dialog of its kind
// saved (or, for an open dialog, opened) in this run; before the first save (or once that folder is gone) in
// the user's documents folder when it exists, else in the home folder. The
// start is always an absolute path with the dialog's default file name and
// never the run folder, where the program's own data lies: a relative name
// would be taken from the run folder, and users' files would land among the
// fonts and templates.
#pragma once

#include <QString>

namespace kolmira::ui {

// One kind per button that asks where to save, or which file to open.
enum class SaveDialogKind {
    ConditionDrawing,
    TrayDrawing,
    GraphicalDrawing,
    GraphicalReport,
    PlateReport,
    PlateStaircase,
    ShortcutReport,
    ChartPicture,
    VleWorkbook, // opens: the Excel import of VLE data
};

// The path a dialog of that kind opens at: fileName (a bare name such as
// "工艺条件图.dxf") in its start folder.
QString saveDialogStartPath(SaveDialogKind kind, const QString &fileName);

// Notes a file that was written after a dialog of that kind: the next dialog
// of the kind opens in its folder. Only files actually written are noted, so
// that a failed save never sends the next dialog to a folder that is not
// there.
void noteSavedFile(SaveDialogKind kind, const QString &path);

// The folder an open dialog of that kind starts in.
QString openDialogStartFolder(SaveDialogKind kind);

// Notes a file that a dialog of that kind opened: the next one starts in its
// folder.
void noteOpenedFile(SaveDialogKind kind, const QString &path);

// Forgets every noted file, as at the start of a run.
void forgetSavedFiles();

} // namespace kolmira::ui
