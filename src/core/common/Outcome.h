#pragma once
// What a core service tells the screen or the CLI: the system's own message text and its kind.

#include <QString>

namespace mdr {

struct Outcome {
    enum class Kind { Done, Information, Warning, Error };

    Kind kind = Kind::Done;
    QString message;

    static Outcome done(QString text = {}) { return {Kind::Done, std::move(text)}; }
    static Outcome information(QString text) { return {Kind::Information, std::move(text)}; }
    static Outcome warning(QString text) { return {Kind::Warning, std::move(text)}; }
    static Outcome error(QString text) { return {Kind::Error, std::move(text)}; }

    // Done and Information mean the action went through; Warning and Error mean it stopped.
    bool ok() const { return kind == Kind::Done || kind == Kind::Information; }
};

}  // namespace mdr
