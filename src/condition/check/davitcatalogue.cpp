// SPDX-License-Identifier: GPL-3.0-or-later
#include "davitcatalogue.h"

#include <array>

namespace kolmira::condition {

namespace {

// The columns of the standard that vary from size to size.
struct SizeRow
{
    int W, S, L, H, OD, Th, mass;
};

constexpr std::array<SizeRow, 40> sizeRows{{
    {500, 800, 3150, 900, 168, 10, 236},    {500, 900, 3400, 1000, 168, 10, 250},
    {500, 1000, 3400, 1000, 168, 10, 254},  {500, 1100, 3400, 1000, 168, 10, 258},
    {500, 1200, 3400, 1000, 168, 10, 261},  {500, 1300, 3900, 1100, 168, 10, 285},
    {500, 1400, 3900, 1100, 168, 10, 289},  {500, 1500, 3900, 1100, 168, 10, 293},
    {500, 1600, 4250, 1250, 168, 10, 310},  {500, 1800, 4250, 1250, 168, 12, 359},
    {500, 2000, 4250, 1250, 168, 12, 368},  {500, 2200, 4850, 1350, 219, 10, 480},
    {500, 2400, 4850, 1350, 219, 10, 491},  {500, 2600, 4850, 1350, 219, 10, 501},
    {500, 2800, 5450, 1450, 219, 10, 544},  {500, 3000, 5450, 1450, 219, 12, 632},
    {500, 3200, 5450, 1450, 219, 12, 644},  {500, 3400, 6050, 1550, 219, 12, 693},
    {500, 3600, 6050, 1550, 219, 12, 705},  {500, 3800, 6050, 1550, 273, 12, 904},
    {500, 4000, 6550, 1700, 273, 12, 958},  {500, 4200, 6550, 1700, 273, 12, 973},
    {500, 4400, 6550, 1700, 273, 12, 989},  {500, 4600, 7150, 1800, 273, 12, 1050},
    {500, 4800, 7150, 1800, 273, 12, 1066}, {500, 5000, 7150, 1800, 273, 12, 1087},
    {1000, 1000, 3400, 1000, 219, 10, 348}, {1000, 1100, 3400, 1000, 219, 10, 353},
    {1000, 1200, 3400, 1000, 219, 10, 358}, {1000, 1300, 3900, 1100, 219, 10, 389},
    {1000, 1400, 3900, 1100, 219, 10, 393}, {1000, 1500, 3900, 1100, 219, 10, 399},
    {1000, 1600, 4250, 1250, 219, 12, 475}, {1000, 1800, 4250, 1250, 219, 12, 487},
    {1000, 2000, 4250, 1250, 273, 12, 612}, {1000, 2200, 4850, 1350, 273, 12, 691},
    {1000, 2400, 4850, 1350, 273, 12, 706}, {1000, 2600, 4850, 1350, 273, 12, 722},
    {1000, 2800, 5450, 1450, 273, 14, 877}, {1000, 3000, 5450, 1450, 273, 14, 895},
}};

// The dimensions that follow from the pipe's outside diameter alone.
struct PipeRow
{
    int OD, R, e, l, A2, A4, A5, A7, A8, A9, A10, A14, A16, A17, A18, A20, A24;
};

constexpr std::array<PipeRow, 3> pipeRows{{
    {168, 740, 250, 110, 190, 18, 190, 244, 80, 50, 150, 250, 18, 400, 250, 295, 240},
    {219, 935, 300, 120, 210, 20, 241, 294, 90, 60, 165, 300, 20, 500, 300, 346, 300},
    {273, 1300, 350, 130, 250, 20, 295, 339, 100, 70, 185, 350, 20, 575, 350, 400, 350},
}};

const PipeRow &pipeRow(int OD)
{
    for (const PipeRow &row : pipeRows) {
        if (row.OD == OD)
            return row;
    }
    return pipeRows.front(); // every size row names one of the three pipes
}

std::vector<DavitRecord> buildCatalogue()
{
    std::vector<DavitRecord> records;
    records.reserve(sizeRows.size());
    int number = 0;
    for (const SizeRow &s : sizeRows) {
        ++number;
        const PipeRow &p = pipeRow(s.OD);
        DavitRecord r;
        r.W = s.W;
        r.S = s.S;
        r.L = s.L;
        r.H = s.H;
        r.OD = s.OD;
        r.Th = s.Th;
        r.R = p.R;
        r.e = p.e;
        r.l = p.l;
        r.mass = s.mass;
        r.No = QStringLiteral("HG/T21639-") + QString::number(number);
        r.A1 = 20;
        r.A2 = p.A2;
        r.A3 = 25;
        r.A4 = p.A4;
        r.A5 = p.A5;
        r.A6 = 15;
        r.A7 = p.A7;
        r.A8 = p.A8;
        r.A9 = p.A9;
        r.A10 = p.A10;
        r.A11 = s.Th;
        r.A12 = 25;
        r.A13 = 20;
        r.A14 = p.A14;
        r.A15 = 25;
        r.A16 = p.A16;
        r.A17 = p.A17;
        r.A18 = p.A18;
        r.A19 = 25;
        r.A20 = p.A20;
        r.A21 = 16;
        r.A22 = 10;
        r.A23 = 45;
        r.A24 = p.A24;
        r.A25 = s.W == 500 ? 20 : 24;
        r.A26 = 50;
        r.A27 = 45;
        r.A28 = 45;
        r.A29 = 100;
        r.A30 = 20;
        r.A31 = 38;
        r.A32 = 100;
        r.A33 = 20;
        r.A34 = 290;
        r.A35 = 120;
        records.push_back(r);
    }
    return records;
}

} // namespace

QString DavitRecord::key() const
{
    return davitKey(static_cast<long long>(W), static_cast<long long>(S));
}

const std::vector<DavitRecord> &david_sta_size()
{
    static const std::vector<DavitRecord> catalogue = buildCatalogue();
    return catalogue;
}

QString davitKey(long long W, long long S)
{
    return QStringLiteral("常温吊柱W=") + QString::number(W) + QStringLiteral(" S=")
           + QString::number(S);
}

std::optional<DavitRecord> findDavit(const QString &key)
{
    for (const DavitRecord &record : david_sta_size()) {
        if (record.key() == key)
            return record;
    }
    return std::nullopt;
}

std::optional<DavitRecord> findDavit(long long W, long long S)
{
    return findDavit(davitKey(W, S));
}

QStringList davitArmLengths(const QString &W)
{
    const int mass = W == QLatin1String("500") ? 500 : 1000;
    QStringList lengths;
    for (const DavitRecord &record : david_sta_size()) {
        if (static_cast<int>(record.W) == mass)
            lengths << QString::number(static_cast<int>(record.S));
    }
    return lengths;
}

DavitChoice chooseDavit(int D)
{
    DavitChoice choice;
    choice.W = D >= 1800 ? 1000 : 500;
    const double low = 0.3 * D;
    const double high = 0.7 * D;
    // The rows of one W run in ascending S, so the last fitting row is the
    // largest overhang that still puts the eye inside the bounds.
    for (const DavitRecord &record : david_sta_size()) {
        if (static_cast<int>(record.W) != choice.W)
            continue;
        const double reach = record.S - record.e;
        if (low <= reach && reach <= high)
            choice.S = static_cast<int>(record.S);
    }
    return choice;
}

} // namespace kolmira::condition
