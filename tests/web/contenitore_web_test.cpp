// The container's items, pictures and version check on a web price list published by the service.
#include <gtest/gtest.h>

#include "hostlink/ItfRovan.h"
#include "platform/code_page.h"
#include "tests/web/web_fixture.h"

namespace rovan::test {
namespace {

class ContenitoreWebTest : public WebTest {
 protected:
  IRovanContainer* Contenitore(const std::string& indirizzo) {
    void* obj = nullptr;
    RovanGetInstanceByName("IRovan", &obj);
    auto* rovan = static_cast<IRovan*>(obj);
    rovan->createRovan2();
    RovanGetInstanceByName("IRovanContainer.7", &obj);
    auto* c = static_cast<IRovanContainer*>(obj);
    rovan->apriListino(indirizzo.c_str());
    return c;
  }
  static std::string Testo(IBlob* b) { return Utf16LeToUtf8(std::string(static_cast<const char*>(b->Data()), b->Size())); }
  static double WebStatus() {
    const TVarRec* v = kalvor::Host::Instance().Find("ROVAN_WEBSTATUS");
    return v != nullptr ? v->valore.numero : -1;
  }
};

TEST_F(ContenitoreWebTest, ItemsAndPicturesComeFromTheServiceLabelledWeb) {
  const std::string file = Campione();
  const std::string codice = "CU-BAS-045-000000";
  // A definition without a name line gets the label and the name before its "COMPONENDO 0".
  Esegui(file, {"update composti set CmpBlob = 'PATH 1' || char(13, 10) || 'COMPONENDO 0' where Codice = '" + codice + "'"});
  auto servizio = std::make_unique<ServizioInProcesso>(file, 1);
  IRovanContainer* c = Contenitore(servizio->url());
  ASSERT_NE(c->GetRovanTree(), nullptr);
  auto* blob = static_cast<IBlob*>(c->getCompostoDBBlob(codice.c_str()));
  ASSERT_NE(blob, nullptr);
  const std::string definizione = Testo(blob);
  blob->Release();
  EXPECT_EQ(definizione, "PATH 1\r\nVAR_SET cmp_listino=\"WEB\"\r\nSET_NAME \"" + codice + "\"\r\nCOMPONENDO 0\r\n" +
                            std::string(1, '\0'));
  const std::string uscita = folder_.File("item.cmp");
  EXPECT_EQ(c->getCompostoDB(codice.c_str(), uscita.c_str()), 1);
  EXPECT_EQ(AnsiToUtf8(ReadFile(uscita)), definizione.substr(0, definizione.size() - 1));
  auto* immagine = static_cast<IBlob*>(c->getImmagineDBBlob(codice.c_str()));
  ASSERT_NE(immagine, nullptr);
  EXPECT_GT(immagine->Size(), 64);
  immagine->Release();

  EXPECT_EQ(c->Command("RemoteCheckVersion"), 0);
  EXPECT_EQ(WebStatus(), 1);
  servizio = std::make_unique<ServizioInProcesso>(file, 2);  // a new version, at another address
  c->Release();
  c = Contenitore(servizio->url());
  ASSERT_NE(c->GetRovanTree(), nullptr);
  EXPECT_EQ(c->Command("RemoteCheckVersion"), 0);
  EXPECT_EQ(WebStatus(), 1);  // opening aligned the cache with version 2
  servizio.reset();
  EXPECT_EQ(c->Command("RemoteCheckVersion"), -1);  // the dispatcher logs the service's error
  EXPECT_EQ(WebStatus(), 0);
  EXPECT_EQ(c->getCompostoDB("NON-ESISTE", uscita.c_str()), 0);
  c->Release();
}

}  // namespace
}  // namespace rovan::test
