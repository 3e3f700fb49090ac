// A small application with text fields for the insertion tests: a line edit,
// a multi-line editor and a password field, driven over standard input so a
// test can focus a field, set its text and caret, read it back, and copy to
// or read the clipboard. It is a test peer, not part of the product.
//
// Commands (one per line, texts in base64): focus NAME | set NAME TEXT START
// LENGTH | get NAME | copy TYPE DATA [TYPE DATA...] | clipboard | remove NAME
// | quit. Each answers one line starting with "ok" or "error".
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
QByteArray b64(const QString& s)
{
    return s.toUtf8().toBase64();
}
QString unb64(const QByteArray& s)
{
    return QString::fromUtf8(QByteArray::fromBase64(s));
}
void reply(const QByteArray& line)
{
    std::cout << line.constData() << std::endl;
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vorlentic test target"));
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit;
    line->setObjectName(QStringLiteral("line"));
    line->setAccessibleName(QStringLiteral("line"));
    auto* text = new QTextEdit;
    text->setObjectName(QStringLiteral("text"));
    text->setAccessibleName(QStringLiteral("text"));
    text->setAcceptRichText(false);
    auto* password = new QLineEdit;
    password->setObjectName(QStringLiteral("password"));
    password->setAccessibleName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(line);
    layout->addWidget(text);
    layout->addWidget(password);
    window.resize(480, 360);
    window.show();
    window.activateWindow();

    const auto field
        = [&](const QByteArray& name) -> QWidget* { return window.findChild<QWidget*>(QString::fromLatin1(name)); };

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string raw;
        if (!std::getline(std::cin, raw)) {
            app.quit();
            return;
        }
        const QList<QByteArray> words = QByteArray::fromStdString(raw).trimmed().split(' ');
        const QByteArray command = words.value(0);
        if (command == "quit") {
            reply("ok");
            app.quit();
        } else if (command == "focus") {
            QWidget* w = field(words.value(1));
            if (!w)
                return reply("error no such field");
            window.activateWindow();
            w->setFocus(Qt::OtherFocusReason);
            reply("ok");
        } else if (command == "set") {
            QWidget* w = field(words.value(1));
            const QString value = unb64(words.value(2));
            const int start = words.value(3).toInt();
            const int length = words.value(4).toInt();
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                edit->setText(value);
                if (length > 0)
                    edit->setSelection(start, length);
                else
                    edit->setCursorPosition(start);
            } else if (auto* area = qobject_cast<QTextEdit*>(w)) {
                area->setPlainText(value);
                QTextCursor cursor = area->textCursor();
                cursor.setPosition(start);
                cursor.setPosition(start + length, QTextCursor::KeepAnchor);
                area->setTextCursor(cursor);
            } else {
                return reply("error no such field");
            }
            reply("ok");
        } else if (command == "get") {
            QWidget* w = field(words.value(1));
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                reply("ok " + b64(edit->text()) + ' ' + QByteArray::number(edit->cursorPosition()));
            else if (auto* area = qobject_cast<QTextEdit*>(w))
                reply("ok " + b64(area->toPlainText()) + ' ' + QByteArray::number(area->textCursor().position()));
            else
                reply("error no such field");
        } else if (command == "copy") {
            auto* data = new QMimeData;
            for (int i = 1; i + 1 < words.size(); i += 2)
                data->setData(QString::fromLatin1(words.at(i)), QByteArray::fromBase64(words.at(i + 1)));
            QGuiApplication::clipboard()->setMimeData(data);
            reply("ok");
        } else if (command == "clipboard") {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            QByteArray out = "ok";
            if (data) {
                for (const QString& format : data->formats())
                    out += ' ' + format.toLatin1() + ' ' + data->data(format).toBase64();
            }
            reply(out);
        } else if (command == "remove") {
            QWidget* w = field(words.value(1));
            if (!w)
                return reply("error no such field");
            delete w;
            reply("ok");
        } else {
            reply("error unknown command");
        }
    });
    reply("ready");
    return app.exec();
}
