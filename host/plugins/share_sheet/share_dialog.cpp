/*
 * Shows a text in a read-only, non-modal dialog. The user can copy it to the clipboard or open an
 * e-mail draft with it in the desktop's mail handler. The dialog deletes itself once it closes.
 */
#include "share_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tovira::host {

void ShareDialog::share(const QString& text) {
    // The dialog has no parent, so it is a window of its own. WA_DeleteOnClose frees it after
    // accept, reject or the window's close button, while share returns at once.
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Share"));
    auto* layout = new QVBoxLayout(dialog);
    auto* view = new QPlainTextEdit(text, dialog);
    view->setReadOnly(true);
    layout->addWidget(view);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    auto* copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    auto* mail = buttons->addButton(QStringLiteral("Send by e-mail"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    // text is captured by value, so the buttons keep working after the caller's string is gone.
    connect(copy, &QPushButton::clicked, dialog, [dialog, text] {
        QApplication::clipboard()->setText(text);
        dialog->accept();
    });
    connect(mail, &QPushButton::clicked, dialog, [dialog, text] {
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("mailto:?body=") + QString::fromUtf8(QUrl::toPercentEncoding(text)),
                 QUrl::StrictMode));
        dialog->accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->resize(420, 180);
    dialog->show();
}

} // namespace tovira::host
