/*
 * Implements the platform seams with Qt widgets: message boxes, text prompts, the colour dialog,
 * opening URLs, the clipboard and file dialogs. QtPlatform owns one of each, along with its HTTP,
 * clock and secret-store members, and fills a Platform with pointers to them. QtMessages keeps an
 * ending flag that EndRun sets, after which show opens no box and answers by itself. Messages and
 * prompts fall back on a parent widget that the owner gives through setParent.
 */
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace {
// Each button maps one to one; the Ok after the switch is reached only for a value outside the
// enum.
QMessageBox::StandardButton toStandard(MessageButton b) {
    switch (b) {
        case MessageButton::Ok:
            return QMessageBox::Ok;
        case MessageButton::Cancel:
            return QMessageBox::Cancel;
        case MessageButton::Yes:
            return QMessageBox::Yes;
        case MessageButton::No:
            return QMessageBox::No;
        case MessageButton::Abort:
            return QMessageBox::Abort;
        case MessageButton::Retry:
            return QMessageBox::Retry;
        case MessageButton::Ignore:
            return QMessageBox::Ignore;
        case MessageButton::YesToAll:
            return QMessageBox::YesToAll;
        case MessageButton::NoToAll:
            return QMessageBox::NoToAll;
        case MessageButton::Discard:
            return QMessageBox::Discard;
    }
    return QMessageBox::Ok;
}

// Qt colours and the stored 32-bit values (red in the lowest byte).
QColor toQColor(std::int32_t value) {
    // Unsigned keeps the shifts free of sign bits. For example, 0x00FF8040 gives red 0x40, green
    // 0x80 and blue 0xFF, and the top byte is ignored.
    const auto v = static_cast<std::uint32_t>(value);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
// The inverse of toQColor: alpha is dropped and the top byte is always zero.
std::int32_t fromQColor(const QColor& c) {
    return static_cast<std::int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The program's texts join their lines with LF CR, a few with CR LF; a label breaks the
// line at each of the two characters, so every pair would show as an empty line.
QString OneBreakPerLine(QString text) {
    // The pairs come before the lone CR in the alternation, so "a\n\rb" becomes "a\nb" rather than
    // two breaks. A lone CR also becomes LF.
    static const QRegularExpression kBreak(QStringLiteral("\n\r|\r\n|\r"));
    return text.replace(kBreak, QStringLiteral("\n"));
}
}  // namespace

namespace {
// Preference runs Discard, then Cancel, then No. For example, buttons Yes, No, Cancel give Cancel,
// and Ok alone gives the default.
MessageButton UnattendedAnswer(const QList<MessageButton>& buttons, MessageButton defaultButton) {
    for (MessageButton b : {MessageButton::Discard, MessageButton::Cancel, MessageButton::No})
        if (buttons.contains(b)) return b;
    return defaultButton;
}
}  // namespace

// The flag is set before the rejects, so a show() whose box is closed here sees it once exec
// returns. Hidden dialogs are left alone.
void QtMessages::EndRun() {
    ending_ = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible()) dialog->reject();
    }
}

MessageButton QtMessages::show(MessageKind kind, const QString& text,
                               const QList<MessageButton>& buttons, MessageButton defaultButton) {
    // This check keeps any box from opening once the run is ending.
    if (ending_) return UnattendedAnswer(buttons, defaultButton);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title = QStringLiteral("Vexilon");
    switch (kind) {
        case MessageKind::Error:
            icon = QMessageBox::Critical;
            title = QStringLiteral("Error");
            break;
        case MessageKind::Warning:
            icon = QMessageBox::Warning;
            title = QStringLiteral("Warning");
            break;
        case MessageKind::Information:
            icon = QMessageBox::Information;
            title = QStringLiteral("Information");
            break;
        case MessageKind::Question:
            icon = QMessageBox::Question;
            title = QStringLiteral("Confirm");
            break;
        case MessageKind::Plain:
            break;
    }
    // parent_ is a QPointer, so if that widget is gone the box opens with no parent.
    QMessageBox box(icon, title, OneBreakPerLine(text), QMessageBox::NoButton, parent_);
    for (MessageButton b : buttons) box.addButton(toStandard(b));
    box.setDefaultButton(toStandard(defaultButton));
    // Since only standard buttons were added, exec returns the pressed one's StandardButton value.
    const int pressed = box.exec();
    // EndRun may have rejected this very box while exec ran, so its result is not taken as a real
    // answer.
    if (ending_) return UnattendedAnswer(buttons, defaultButton);
    for (MessageButton b : buttons)
        if (toStandard(b) == pressed) return b;
    // A result matching no offered button, such as a box closed some other way, is taken as Cancel
    // when Cancel is offered, else as the default.
    return buttons.contains(MessageButton::Cancel) ? MessageButton::Cancel : defaultButton;
}

std::optional<QString> QtPrompt::input(const QString& caption, const QString& prompt,
                                       const QString& defaultText) {
    // Right after the previous box has closed, no window may be active yet: the dialog
    // would then have no parent and open in the middle of the screen. The modal window
    // being worked in, else the active one, else the main window keeps it in place.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    if (!parent) parent = parent_;
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancel gives none, while OK on an empty field gives an empty string.
    if (!ok) return std::nullopt;
    return text;
}

std::optional<std::int32_t> QtColorPicker::pick(std::int32_t color,
                                                std::array<std::int32_t, 16>& customColors) {
    // The caller's 16 custom colours are loaded into the dialog's shared slots and read back
    // afterwards.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, toQColor(customColors[i]));
    const QColor chosen = QColorDialog::getColor(toQColor(color), QApplication::activeWindow());
    // This read-back comes before the validity check, so changes to the custom colours are
    // returned even when the pick is cancelled.
    for (int i = 0; i < 16; ++i) customColors[i] = fromQColor(QColorDialog::customColor(i));
    // An invalid colour means the dialog was cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return fromQColor(chosen);
}

QString QtDesktop::open(const QUrl& url) {
    // A missing local file is reported with its own text before the desktop is asked. An empty
    // return means the URL opened.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return QStringLiteral("The system cannot find the file specified.");
    if (!QDesktopServices::openUrl(url))
        return QStringLiteral("No application is associated with this page.");
    return QString();
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

std::optional<QString> QtFileDialog::saveFileName(const QString& caption,
                                                  const QString& suggestedPath,
                                                  const QString& filter) {
    const QString path =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggestedPath, filter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtFileDialog::openFileName(const QString& caption, const QString& folder,
                                                  const QString& filter) {
    const QString path =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

// The Platform points into this object's members, so any copy of it is usable only while this
// QtPlatform lives.
QtPlatform::QtPlatform() {
    platform_.messages = &messages_;
    platform_.prompt = &prompt_;
    platform_.colorPicker = &colorPicker_;
    platform_.desktop = &desktop_;
    platform_.clipboard = &clipboard_;
    platform_.http = &http_;
    platform_.clock = &clock_;
    platform_.secrets = &secrets_;
    platform_.fileDialog = &fileDialog_;
}
