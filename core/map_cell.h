#pragma once
// MapCell: one cell of the 8 by 6 map grid, a city or a wilderness corner. A plain value
// holder: copies share nothing.
#include <string>
#include <vector>

namespace lc {

class MapCell {
public:
    // A deep copy; copy construction and assignment do the same.
    MapCell Clone() const { return *this; }
    // Releases the name and both lists and zeroes the cell: it reads as a new cell.
    void Destroy() { *this = MapCell(); }

    std::string GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    // x * 10 + y of the cell's place in the grid.
    int GetCellId() const { return cellId_; }
    void SetCellId(int id) { cellId_ = id; }
    int GetDefence() const { return defence_; }
    void SetDefence(int defence) { defence_ = defence; }
    int GetProvince() const { return province_; }
    void SetProvince(int province) { province_ = province; }

    // Stock codes: element 1 the weapon stock, 2 the armour stock, 3 and 4 zero.
    // An empty list reads 0; position 0 reads position 1. A negative position or one past the
    // end of a non-empty list is the fatal index error: callers keep to 1..4, and a position
    // that comes from a message, a file or a web page is checked by its caller first.
    int GetStockCodeAt(int position = 0) const { return GetAt(stockCodes_, position); }
    // Position 0 appends; an impossible position changes nothing.
    void InsertStockCode(int code, int position = 0);

    int GetOwner() const { return owner_; }
    void SetOwner(int owner) { owner_ = owner; }
    int GetToll() const { return toll_; }
    void SetToll(int toll) { toll_ = toll; }
    int GetCellValue() const { return cellValue_; }
    void SetCellValue(int value) { cellValue_ = value; }

    // Ground items (scrap item codes), with the rules of the stock codes. Callers keep the
    // position within 1..GetGroundItemCount(); untrusted positions are checked before.
    int GetGroundItemAt(int position = 0) const { return GetAt(groundItems_, position); }
    // Removes up to count items from position (0 counts as 1); returns how many went.
    int RemoveGroundItem(int position = 0, int count = 1);
    void InsertGroundItem(int code, int position = 0);
    int GetGroundItemCount() const { return static_cast<int>(groundItems_.size()); }

    // Read-only views for tests and reports.
    const std::vector<int>& StockCodes() const { return stockCodes_; }
    const std::vector<int>& GroundItems() const { return groundItems_; }

    bool operator==(const MapCell&) const = default;

private:
    static int GetAt(const std::vector<int>& list, int position);

    std::string name_;
    int cellId_ = 0, defence_ = 0, province_ = 0, owner_ = 0, toll_ = 0, cellValue_ = 0;
    std::vector<int> stockCodes_, groundItems_;
};

}  // namespace lc
