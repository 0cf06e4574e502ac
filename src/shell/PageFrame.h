#pragma once

class QString;
class QVBoxLayout;
class QWidget;

// The root layout every page starts from: margins 32, 28, 32, 28, `heading`
// as "pageTitle" and, when given, a word-wrapped "description" line.
QVBoxLayout *createPageFrame(QWidget *page, const QString &heading, int spacing, const QString &description);
QVBoxLayout *createPageFrame(QWidget *page, const QString &heading, int spacing);
