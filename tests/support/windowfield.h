// SPDX-License-Identifier: Apache-2.0
#ifndef WINDOWFIELD_H
#define WINDOWFIELD_H

#include <QList>
#include <QWidget>
// The classes the window's form gives its controls, for field<T>.
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

#include <type_traits>
#include <utility>

namespace windowfield {

inline QWidget &windowOf(QWidget &w) { return w; }
inline QWidget &windowOf(QWidget *w) { return *w; }
// Smart pointers to the window (QScopedPointer, std::unique_ptr, QPointer).
template <class Pointer, class = std::enable_if_t<!std::is_base_of<QWidget, Pointer>::value>>
QWidget &windowOf(const Pointer &w)
{
    return *w;
}

} // namespace windowfield

// The control a form names `name`, of the class the form gives it, found
// among the window's (or a dialog's) children as an operator's tools would
// find it. A name the form lost, a class it changed or a name given twice
// stops the test program with what was looked for.
template <class T, class Window>
T *field(Window &&window, const char *name)
{
    QWidget &w = windowfield::windowOf(std::forward<Window>(window));
    const QList<T *> found = w.findChildren<T *>(QString::fromLatin1(name));
    if (found.size() != 1) {
        qFatal("field: %s has %d %s named \"%s\" (expected exactly one)",
               w.metaObject()->className(), found.size(), T::staticMetaObject.className(), name);
    }
    return found.first();
}

#endif // WINDOWFIELD_H
