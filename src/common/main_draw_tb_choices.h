// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed choice lists of the tray-layout page.
//
// MAIN_DRAW_TB.ui carries the same items, since Qt Designer shows only what
// is written into the form. The item texts are data as well as captions: the
// page logic selects and compares them, the data check picks the pitch fields
// by the hole arrangement, and the drawing reads the piece count, the
// arrangement, the centre pattern and the sheet from the current texts. Each
// list is kept here once; tst_main_draw_tb_form checks that the form agrees.
// Plain data on Qt Core, kept below the page modules so that the data check
// reads it without the form; the namespace names the form it belongs to.
#pragma once

#include "main_draw_choices.h"

#include <QString>
#include <QStringView>

#include <array>
#include <string_view>

namespace kolmira::ui::main_draw_tb {

// tb_comboBox_D: tray diameter D, mm.
inline constexpr auto tray_diameters = main_draw::detail::series<38>(300, 100);

// tb_comboBox_taban_fenkuai: a tray in one piece, or in 3, 4 or 5 pieces.
inline constexpr std::u16string_view one_piece = u"整块式";
inline constexpr std::array<std::u16string_view, 4> tray_pieces = {one_piece, u"3", u"4", u"5"};

// tb_comboBox_hole_layout: the hole arrangements. The two equilateral ones
// use the pitch t, the isosceles one the base t' and the height h'.
inline constexpr std::u16string_view equilateral_inline = u"正三角顺排";
inline constexpr std::u16string_view equilateral_staggered = u"正三角叉排";
inline constexpr std::u16string_view isosceles_staggered = u"等腰三角叉排";
inline constexpr std::array<std::u16string_view, 3> hole_layouts = {equilateral_inline,
                                                                    equilateral_staggered,
                                                                    isosceles_staggered};

// tb_comboBox_yxckp_ab: "A" puts a hole on the tray centre, "B" leaves it free.
inline constexpr std::array<std::u16string_view, 2> centre_patterns = {u"A", u"B"};

// tb_comboBox_sheetsize: drawing sheet sizes.
inline constexpr std::array<std::u16string_view, 4> sheetSizes = {u"A1", u"A2", u"A3", u"A4"};

// tb_comboBox_yiliushu and tb_comboBox_jyglx: single pass, single segmental downcomer.
inline constexpr std::array<std::u16string_view, 1> liquidPasses = {u"单"};
inline constexpr std::array<std::u16string_view, 1> downcomerTypes = {u"单弓形"};

// An item text as the widgets take it.
inline QString text(std::u16string_view item)
{
    return QStringView(item).toString();
}

// The start values the page selects by text.
inline constexpr int start_diameter = 1000;
inline constexpr std::u16string_view start_sheet_size = u"A4";

} // namespace kolmira::ui::main_draw_tb
