/*
 * Defines the global Shop record, which lives for the whole run.
 */
#include "uShop.h"

TShopRecord Shop;
