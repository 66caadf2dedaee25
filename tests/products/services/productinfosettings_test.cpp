#include "products/services/productinfosettings.h"
#include "tests/support/dbdll/dbtest.h"

namespace {

using ProductInfoSettings = DbTest;

TEST_F(ProductInfoSettings, timeOutsComeFromTheSettingsWithBoundedDefaults)
{
    EXPECT_EQ(productInfoTimeouts().connectTimeoutMs, 10000);
    EXPECT_EQ(productInfoTimeouts().totalTimeoutMs, 30000);

    tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                            "('DATOS', 'WS_PRODUCTINFO_CONNECT_TIMEOUT', ' 3 '), "
                            "('DATOS', 'WS_PRODUCTINFO_TIMEOUT', '0')"));
    EXPECT_EQ(productInfoTimeouts().connectTimeoutMs, 3000);
    EXPECT_EQ(productInfoTimeouts().totalTimeoutMs, 30000);
}

} // namespace
