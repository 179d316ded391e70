// LayoutTransfer.cpp: the file dialogs, the add-or-replace question and the failure messages.
#include "app/mainwindow/LayoutTransfer.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/logic/LayoutStore.h"
#include "app/texts/Localization.h"

namespace orvane::LayoutTransfer {

namespace {

// Runs export and import as chains of window-modal dialogs: each step opens a box and returns at
// once, and the next step runs from a signal. Export goes from the file dialog straight to the
// store, while import first asks whether to add or replace. Both end in tellFailure() when the
// store returns an error. The callbacks hold the store and the window by reference, and the window
// is their connection context, so they are dropped when it is destroyed.
QFileDialog* fileDialog(QWidget& window, const char* title, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(&window, orvane::tr(title), QDir::homePath());
    dialog->setAcceptMode(mode);
    // A file to save may not exist yet, while one to import must.
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
    dialog->setNameFilters({orvane::tr("transfer.filter"), orvane::tr("transfer.allFiles")});
    // Added to a typed name that has no suffix: "backup" becomes "backup.json".
    dialog->setDefaultSuffix(QStringLiteral("json"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

void tellFailure(QWidget& window, const char* title, const QString& file, const QString& why) {
    auto* box = new QMessageBox(QMessageBox::Warning, orvane::tr(title), orvane::tr(title),
                                QMessageBox::Ok, &window);
    box->setInformativeText(QDir::toNativeSeparators(file) + QStringLiteral(": ") + why);
    // open() returns while the box is still showing, so the box lives on the heap and deletes
    // itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace

void exportLibrary(LayoutStore& store, QWidget& window) {
    QFileDialog* dialog = fileDialog(window, "transfer.export", QFileDialog::AcceptSave);
    dialog->selectFile(QStringLiteral("layouts.json"));
    QObject::connect(
        dialog, &QFileDialog::fileSelected, &window, [&store, &window](const QString& file) {
            if (const auto written = store.exportLibrary(file.toStdString()); !written) {
                tellFailure(window, "transfer.export.failed", file, written.error());
            }
        });
    dialog->open();
}

void importLibrary(LayoutStore& store, QWidget& window) {
    QFileDialog* dialog = fileDialog(window, "transfer.import", QFileDialog::AcceptOpen);
    QObject::connect(
        dialog, &QFileDialog::fileSelected, &window, [&store, &window](const QString& file) {
            const QString question = orvane::tr("transfer.import.question");
            auto* box = new QMessageBox(QMessageBox::Question, question, question,
                                        QMessageBox::NoButton, &window);
            box->setInformativeText(orvane::tr("transfer.import.detail"));
            QPushButton* add =
                box->addButton(orvane::tr("transfer.import.add"), QMessageBox::AcceptRole);
            QPushButton* replace =
                box->addButton(orvane::tr("transfer.import.replace"), QMessageBox::DestructiveRole);
            QPushButton* cancel = box->addButton(QMessageBox::Cancel);
            // Return picks adding, which keeps the present layouts, and Escape cancels; replacing
            // takes a deliberate choice.
            box->setDefaultButton(add);
            box->setEscapeButton(cancel);
            box->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(
                box, &QMessageBox::buttonClicked, &window,
                [&store, &window, file, add, replace](QAbstractButton* clicked) {
                    // Cancel also arrives here and must leave the library untouched.
                    if (clicked != add && clicked != replace) {
                        return;
                    }
                    // The second argument is true for replacing and false for adding.
                    const auto taken = store.importLibrary(file.toStdString(), clicked == replace);
                    if (!taken) {
                        tellFailure(window, "transfer.import.failed", file, taken.error());
                    }
                });
            box->open();
        });
    dialog->open();
}

}  // namespace orvane::LayoutTransfer
