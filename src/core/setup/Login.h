#pragma once

#include <QString>

// The login binds the program to one school: the school number typed in the
// login window, the folders and settings that depend on it, the databases,
// and the check of the number against the school directory.
namespace core {

class App;

enum class LoginResult {
    Rejected,      // a message was shown; the window stays open for another try
    LoggedIn,      // the school directory knows the number; the window closes
    ProgramEnded,  // the directory set-up ended the program
};

// OK in the login window. Every press runs the whole set-up again with the
// number typed (on a terminal server the school's folder depends on it):
// what an earlier press opened is closed first.
LoginResult LoginOk(App& app, const QString& typedNumber);

// "Abbrechen" in the login window: the start-up then ends the program.
void LoginCancel(App& app);

}  // namespace core
