#pragma once

#include <QString>

#include <functional>

// The line under a digest: "SHA-256 · /home/anna/big.iso — вычислен до
// изменения выбора", and how it gives way when the line is short.
namespace HashCaption {

// The width a text takes, in the unit of the width it is fitted to.
using Measure = std::function<int(const QString &text)>;

// The whole line; `path` uses '/' and is shown with the system's separators,
// `note` may be empty.
[[nodiscard]] QString whole(const QString &algorithm, const QString &path, const QString &note);

// The line within `width`: first the path's folders go, the outermost first
// ("…/Загрузки/big.iso", then "big.iso"), then the middle of the file's name.
// The algorithm, the name's extension and the note always stay, so the least
// line ("SHA-256 · ….iso — …") may still be wider than `width`.
[[nodiscard]] QString fit(const QString &algorithm, const QString &path, const QString &note, int width,
                          const Measure &measure);

// The end of a file name that tells its kind: ".iso", ".tar.gz"; empty when
// the name has none (".bashrc", "README", "Отчёт. Итоги года").
[[nodiscard]] QString extension(const QString &name);

} // namespace HashCaption
