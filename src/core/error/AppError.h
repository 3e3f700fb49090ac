#pragma once
// The root of every failure the product reports. An error carries the area
// it comes from (domain), a stable code for logs and tests, a technical
// description (never shown to the user, never holding secrets or transcript
// text) and the complete sentence the user sees.
#include <QString>
#include <exception>

class AppError : public std::exception {
public:
    AppError(QString domain, QString code, QString description, QString userText = {});

    const QString& domain() const { return m_domain; }
    const QString& code() const { return m_code; }
    const QString& description() const { return m_description; }
    // Falls back to the description when no user text was given.
    const QString& userText() const { return m_userText.isEmpty() ? m_description : m_userText; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_domain;
    QString m_code;
    QString m_description;
    QString m_userText;
    QByteArray m_what;
};
