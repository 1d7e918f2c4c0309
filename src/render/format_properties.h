// What the model says about pagination that Qt's formats have no field for,
// carried in QTextFormat user properties: story_converter writes them,
// PagedLayout reads them, qtext_to_model takes them back.
#pragma once

#include <QTextFormat>

namespace tav::render {

// On a QTextBlockFormat (bool): the paragraph stays on the page of the
// next paragraph's first lines.
constexpr int kKeepWithNextProperty = QTextFormat::UserProperty + 0x7C01;
// On a QTextBlockFormat (bool): the paragraph is not split across pages.
constexpr int kKeepTogetherProperty = QTextFormat::UserProperty + 0x7C02;
// On a QTextBlockFormat (bool): widow and orphan control (off without the
// property, as RTF has it without \widctlpar).
constexpr int kWidowControlProperty = QTextFormat::UserProperty + 0x7C03;
// On the format of each cell that starts in a row (int, twips): the row's
// height, > 0 at least, < 0 exactly, absent or 0 automatic.
constexpr int kRowHeightProperty = QTextFormat::UserProperty + 0x7C04;
// On the format of each cell that starts in a row (bool): the row is not
// split across pages.
constexpr int kRowKeepProperty = QTextFormat::UserProperty + 0x7C05;
// On a QTextTableFormat (bool): the column widths were set in the view; the
// way back takes them from the column width constraints.
constexpr int kColumnWidthsSetProperty = QTextFormat::UserProperty + 0x7C06;
// On the QTextBlockFormat of a list item (see list_labels.h): its list
// number and level (int), the model's first-line indent in twips (int; the
// block's own text indent puts the text after the label), and where the
// label goes, device pixels from the block's left margin (double).
constexpr int kListProperty = QTextFormat::UserProperty + 0x7C07;
constexpr int kListLevelProperty = QTextFormat::UserProperty + 0x7C08;
constexpr int kListFirstIndentProperty = QTextFormat::UserProperty + 0x7C09;
constexpr int kListLabelXProperty = QTextFormat::UserProperty + 0x7C0A;
// On the QTextBlockFormat of a list item (bool): its label is a bullet.
constexpr int kListBulletProperty = QTextFormat::UserProperty + 0x7C0B;

}  // namespace tav::render
