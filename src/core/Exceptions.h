#pragma once
// The program's exceptions. Each carries the message the user is shown.
#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A file that does not exist or cannot be opened for reading.
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// A file that cannot be created or written.
class EFCreateError : public Exception
{
public:
    using Exception::Exception;
};

// A text that is not a number.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// An index outside a list.
class EListError : public Exception
{
public:
    using Exception::Exception;
};

// Ends an operation silently: the start routine neither logs nor shows it.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};
