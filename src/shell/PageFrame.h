#pragma once

class Page;
class QString;
class QVBoxLayout;

// The root layout every page starts from: margins 32, 28, 32, 28, the page's
// heading as "pageTitle" and, when given, a word-wrapped "description" line.
QVBoxLayout *createPageFrame(Page *page, int spacing, const QString &description);
QVBoxLayout *createPageFrame(Page *page, int spacing);
