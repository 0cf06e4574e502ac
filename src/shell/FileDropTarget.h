#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>

class QWidget;

// Lets the widgets it watches take a dropped local file, one at a time; a
// text field would otherwise insert the file's address as text. Drags of
// anything else are left to the widget.
class FileDropTarget : public QObject
{
public:
    FileDropTarget(QObject *parent, std::function<void(const QString &path)> onDrop);

    void watch(std::initializer_list<QWidget *> widgets);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QString &)> dropped;
};
