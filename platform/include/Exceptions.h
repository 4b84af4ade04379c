#pragma once
// The one exception family of the program. Whatever leaves a handler is one of these (or a
// standard exception) and ends in the application's error box.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
    std::string Message() const { return what(); }
};

// A failed strict-file operation. ErrorCode is the code the program's messages are written for.
class EInOutError : public Exception {
public:
    explicit EInOutError(int Code);
    int ErrorCode() const { return Code_; }

private:
    int Code_;
};

// A name that is no file on a disk but a device, a port, a terminal or a pipe: refused before a
// byte moves, as reading or writing it could wait for ever or reach the device itself.
class ENotAFile : public Exception {
public:
    ENotAFile();
};

// The system's file dialog ended without a name and not by the user's Cancel: the name typed was
// longer than the dialog could give back, or the dialog itself failed. ErrorCode is the
// dialog's own (CommDlgExtendedError).
class EDialogError : public Exception {
public:
    explicit EDialogError(int Code);
    int ErrorCode() const { return Code_; }

private:
    int Code_;
};

// A control that cannot take any more ("Unable to insert a line").
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A property set to a value it refuses ("%s property out of range").
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};
