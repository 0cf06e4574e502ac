#pragma once

#include <QWidget>

// Base of every tool page. Its one duty is the text of its navigation button;
// the heading a page shows is its own (see createPageFrame).
class Page : public QWidget
{
    Q_OBJECT

public:
    explicit Page(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    // The text of the page's navigation button.
    virtual QString title() const = 0;
};
