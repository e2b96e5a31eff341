#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/ClosableDialog.h"

namespace bm {

// The gold shop: one row per store package, package 0 on top. Buy marks the package with the director and
// closes the shop; the director starts the store purchase once the shop has slid out.
class GoldShopDialog : public ClosableDialog {
  public:
    struct Package {
        int gold;
        // Whole cents, so a price times a rate of 1 prints exactly as listed.
        int priceCents;
        // Empty: no tag.
        const char* tag;
    };
    static constexpr std::array<Package, 5> packages{{{10, 99, ""},
                                                      {55, 499, "best-sale-tag-green"},
                                                      {110, 999, ""},
                                                      {260, 1999, ""},
                                                      {550, 3999, "best-sale-tag-red"}}};

    GoldShopDialog();

    // The price of the package in the platform's currency: "19.99 USD".
    static std::string priceText(int package);
    // In package order; an entry is null when its picture is missing (logged).
    const std::vector<std::shared_ptr<UIButton>>& buyButtons() const { return _buyButtons; }

  private:
    void onTriggered(rt::Event& event) override;
    void addRow(int package);

    std::vector<std::shared_ptr<UIButton>> _buyButtons;
};

}  // namespace bm
