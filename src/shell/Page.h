#pragma once

#include <QWidget>

// Base of every tool page: its navigation title and the heading it shows.
class Page : public QWidget
{
    Q_OBJECT

public:
    // The heading is the navigation title unless the page gives a longer one.
    explicit Page(const QString &title, QWidget *parent = nullptr)
        : Page(title, title, parent)
    {
    }
    Page(const QString &title, const QString &heading, QWidget *parent = nullptr)
        : QWidget(parent), titleText(title), headingText(heading)
    {
    }

    QString title() const { return titleText; }
    QString heading() const { return headingText; }

private:
    QString titleText;
    QString headingText;
};
