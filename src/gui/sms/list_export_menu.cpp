/*
 * Gives a list a right-click menu with one export action. Choosing it asks for a file path and
 * writes the list's current model there through ExportList, telling the operator why if that
 * fails.
 */
#include "list_export_menu.h"

#include <QMenu>
#include <QTableView>

#include "app/modal_runner.h"
#include "lists/list_export.h"
#include "session.h"
#include "window_texts.h"

namespace {
void Export(QTableView& list, const ListFacets& facets, Session& session) {
    const QString path =
        ModalRunner::SaveFileName(&list, Text(kExportCaption), session.WorkDir().path(), Text(kExportFilter));
    // An empty path ends the export without writing anything or telling the operator.
    if (path.isEmpty()) return;
    QString why;
    if (!ExportList(*list.model(), facets, path, why)) session.Notify().Notify(Text(kExportFailed).arg(path, why));
}
}  // namespace

void AddExportMenu(QTableView& list, const ListFacets& facets, Session& session) {
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&list, &QWidget::customContextMenuRequested, &list,
                     [&list, &facets, &session](const QPoint& at) {
                         auto* menu = new QMenu(&list);
                         // Each right-click builds a new menu; deleting it on close keeps old
                         // menus from piling up as children of the list.
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->addAction(Text(kExportMenuItem), &list,
                                         [&list, &facets, &session] { Export(list, facets, session); });
                         menu->popup(list.viewport()->mapToGlobal(at));
                     });
}
